#include "vrml/load/ExternLinker.h"

#include <algorithm>

#include "vrml/fetch/Url.h"
#include "vrml/load/SceneResources.h"
#include "vrml/text/ExternProtoEdits.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr std::size_t kMaxFiles = 64;
constexpr const char* kLeftEmpty = "EXTERNPROTO %s left empty: %s";
constexpr const char* kNotReadable = "the engine could not read it from %s";
constexpr const char* kFieldMissing = "EXTERNPROTO %s: field %s is not in the PROTO at %s; skipped";
constexpr const char* kNotBefore = "%s is this file, which declares no such PROTO before it";
constexpr const char* kNotFetchable = "%s cannot be fetched";
constexpr const char* kLocalFromWeb = "%s is a local file, which a world from the web may not read";
constexpr const char* kTooMany = "%s: more than 64 EXTERNPROTO files";
constexpr const char* kNoProto = "%s declares no PROTO %s";

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) {
        out += (out.empty() ? "" : separator) + p;
    }
    return out;
}

bool fetchable(const std::string& address) {
    return isRemote(address) || !localPath(address).empty();
}

// The PROTO a file offers under that name: one of its own statements; the
// first of them for an empty name.
const ProtoOutline* offered(const SanitizeResult& file, const std::string& name) {
    for (const ProtoOutline& p : file.protos) {
        if (p.topLevel && (name.empty() || p.name == name)) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace

struct ExternLinker::Doc {
    enum class State { Wanted, Fetching, Ready, Failed };
    State state = State::Wanted;
    std::string address;
    std::string bytes;  // kept when its declarations may need a second pass
    SanitizeResult first;
    std::string error;
};

struct ExternLinker::Decl {
    enum class State { Trying, Chosen, None };
    State state = State::Trying;
    std::string doc;  // where it is declared
    ProtoOutline outline;
    std::size_t next = 0;  // the URL to try
    std::string url;       // Chosen: the URL that holds it
    bool relink = false;   // Chosen: the engine must be given url alone
    bool standIn = false;  // the engine could not be given it after all
    std::string builtIn;   // Chosen: the built-in node its URN names
    std::vector<std::string> dropFields;
    Expansion expansion;               // Chosen: of the PROTO it names
    std::vector<std::string> reasons;  // why URLs were passed over
    std::string warning;

    std::vector<std::string> urlsAsRead() const {
        return relink ? std::vector<std::string>{url} : outline.urls;
    }
};

ExternLinker::ExternLinker(std::string address, std::string bytes, SanitizeResult first,
                           SanitizeOptions options)
    : address_(std::move(address)), options_(std::move(options)) {
    options_.externs = nullptr;
    Doc& main = docAt(address_);
    main.state = Doc::State::Ready;
    main.bytes = std::move(bytes);
    main.first = std::move(first);
    addDeclarations(main);
    advanceAll();
}

ExternLinker::~ExternLinker() = default;

ExternLinker::Doc& ExternLinker::docAt(const std::string& address) {
    auto& slot = docs_[address];
    if (!slot) {
        slot = std::make_unique<Doc>();
        slot->address = address;
    }
    return *slot;
}

void ExternLinker::addDeclarations(Doc& doc) {
    for (const ProtoOutline& p : doc.first.protos) {
        if (p.external) {
            auto decl = std::make_unique<Decl>();
            decl->doc = doc.address;
            decl->outline = p;
            decls_.push_back(std::move(decl));
        }
    }
}

std::vector<std::string> ExternLinker::wanted() {
    std::vector<std::string> out;
    for (auto& [address, doc] : docs_) {
        if (doc->state == Doc::State::Wanted) {
            doc->state = Doc::State::Fetching;
            out.push_back(address);
        }
    }
    return out;
}

bool ExternLinker::settled() const {
    return std::none_of(docs_.begin(), docs_.end(), [](const auto& d) {
        return d.second->state == Doc::State::Wanted || d.second->state == Doc::State::Fetching;
    });
}

void ExternLinker::arrived(const std::string& address, bool ok, std::string_view bytes,
                           const std::string& error) {
    Doc& doc = docAt(address);
    if (!ok) {
        doc.state = Doc::State::Failed;
        doc.error = error;
    } else {
        SanitizeResult s = sanitizeVrml(bytes, optionsFor(address));
        if (!s.ok) {
            doc.state = Doc::State::Failed;
            doc.error = address + ": " + s.error;
        } else {
            doc.state = Doc::State::Ready;
            if (s.declaresExterns()) {
                doc.bytes = std::string(bytes);
            }
            doc.first = std::move(s);
            addDeclarations(doc);
        }
    }
    advanceAll();
}

void ExternLinker::advanceAll() {
    for (std::size_t i = 0; i < decls_.size(); ++i) {
        advance(*decls_[i]);
    }
}

void ExternLinker::advance(Decl& decl) {
    if (decl.state != Decl::State::Trying) {
        return;
    }
    for (; decl.next < decl.outline.urls.size(); ++decl.next) {
        if (tryUrl(decl, decl.outline.urls[decl.next])) {
            return;
        }
    }
    decl.state = Decl::State::None;
    decl.warning = fillIn(kLeftEmpty, {decl.outline.name, joined(decl.reasons, "; ")});
}

// True when the URL decides the declaration, or must be waited for.
bool ExternLinker::tryUrl(Decl& decl, const std::string& url) {
    if (const auto node = builtInNodeNamed(url)) {
        decl.state = Decl::State::Chosen;
        decl.builtIn = *node;
        return true;
    }
    const auto [target, name] = splitFragment(resolveAddress(decl.doc, url));
    if (target == decl.doc) {
        if (const ProtoOutline* own = ownEarlier(decl, name)) {
            choose(decl, *docs_[decl.doc], *own, "#" + own->name);
            decl.relink = true;
            return true;
        }
        decl.reasons.push_back(fillIn(kNotBefore, {url}));
        return false;
    }
    if (!fetchable(target)) {
        decl.reasons.push_back(fillIn(kNotFetchable, {url}));
        return false;
    }
    if (isRemote(decl.doc) && !isRemote(target)) {
        decl.reasons.push_back(fillIn(kLocalFromWeb, {url}));
        return false;
    }
    if (docs_.count(target) == 0 && docs_.size() >= kMaxFiles) {
        decl.reasons.push_back(fillIn(kTooMany, {url}));
        return false;
    }
    const Doc& doc = docAt(target);
    switch (doc.state) {
        case Doc::State::Wanted:
        case Doc::State::Fetching:
            return true;
        case Doc::State::Failed:
            decl.reasons.push_back(doc.error);
            return false;
        case Doc::State::Ready:
            break;
    }
    if (const ProtoOutline* proto = offered(doc.first, name)) {
        choose(decl, doc, *proto, url);
        decl.relink = decl.next != 0;
        return true;
    }
    decl.reasons.push_back(fillIn(kNoProto, {target, name.empty() ? decl.outline.name : name}));
    return false;
}

// A PROTO this declaration's own file declared before it, which the engine
// has at hand when it reads the declaration.
const ProtoOutline* ExternLinker::ownEarlier(const Decl& decl, const std::string& name) const {
    const std::vector<ProtoOutline>& protos = docs_.at(decl.doc)->first.protos;
    for (const ProtoOutline& p : protos) {
        if (p.external && p.externOrdinal == decl.outline.externOrdinal) {
            return nullptr;  // reached the declaration itself
        }
        if (p.topLevel && (name.empty() || p.name == name)) {
            return &p;
        }
    }
    return nullptr;
}

void ExternLinker::choose(Decl& decl, const Doc& in, const ProtoOutline& proto,
                          const std::string& url) {
    decl.state = Decl::State::Chosen;
    decl.url = url;
    decl.expansion = proto.expansion;
    std::vector<std::string> warnings;
    for (const InterfaceField& f : decl.outline.fields) {
        const bool there = std::any_of(
            proto.fields.begin(), proto.fields.end(),
            [&](const InterfaceField& g) { return g.name == f.name && g.type == f.type; });
        if (!there) {
            decl.dropFields.push_back(f.name);
            warnings.push_back(fillIn(kFieldMissing, {decl.outline.name, f.name, in.address}));
        }
    }
    decl.warning = joined(warnings, "; ");
}

ExternVerdict ExternLinker::verdictFor(const Doc& doc, const ProtoOutline& outline) const {
    ExternVerdict v;
    for (const auto& decl : decls_) {
        if (decl->doc != doc.address || decl->outline.externOrdinal != outline.externOrdinal ||
            decl->outline.name != outline.name) {
            continue;
        }
        v.warning = decl->warning;
        if (decl->standIn || decl->state != Decl::State::Chosen) {
            v.kind = ExternVerdict::Kind::Stub;
            if (decl->standIn) {
                v.warning = fillIn(
                    kLeftEmpty,
                    {decl->outline.name, fillIn(kNotReadable, {joined(decl->urlsAsRead(), ", ")})});
            }
            return v;
        }
        if (!decl->builtIn.empty()) {
            v.kind = ExternVerdict::Kind::BuiltIn;
            v.url = decl->builtIn;
            return v;
        }
        v.kind = decl->relink ? ExternVerdict::Kind::Relink : ExternVerdict::Kind::Keep;
        v.url = decl->url;
        v.dropFields = decl->dropFields;
        v.expansion = decl->expansion;
        return v;
    }
    return v;
}

// Every document that declares EXTERNPROTOs is read again with the
// declarations decided: that pass also knows how large their instances are.
std::string ExternLinker::textOf(Doc& doc, std::vector<std::string>* warnings, std::string* error) {
    const bool secondPass = std::any_of(decls_.begin(), decls_.end(),
                                        [&](const auto& d) { return d->doc == doc.address; });
    if (secondPass) {
        SanitizeOptions options = optionsFor(doc.address);
        options.externs = [this, &doc](const ProtoOutline& o) { return verdictFor(doc, o); };
        SanitizeResult s = sanitizeVrml(doc.bytes, options);
        if (s.ok) {
            if (warnings != nullptr) {
                *warnings = std::move(s.warnings);
            }
            return std::move(s.text);
        }
        if (error != nullptr && error->empty()) {
            *error = doc.address == address_ ? s.error : doc.address + ": " + s.error;
        }
    }
    if (warnings != nullptr) {
        *warnings = doc.first.warnings;
    }
    return doc.first.text;
}

// The URLs of an EXTERNPROTO file start at its own address.
SanitizeOptions ExternLinker::optionsFor(const std::string& address) const {
    SanitizeOptions options = options_;
    if (address != address_) {
        options.rebaseUrl = [address](const std::string& url) {
            return resourceAddress(address, url);
        };
    }
    return options;
}

LinkedTexts ExternLinker::link() {
    LinkedTexts out;
    out.text = textOf(*docs_.at(address_), &out.warnings, &out.error);
    for (auto& [address, doc] : docs_) {
        if (address == address_ || doc->state != Doc::State::Ready) {
            continue;
        }
        std::vector<std::string> warnings;
        out.externs[address] = ExternFile{textOf(*doc, &warnings, &out.error), doc->first.version};
        for (const std::string& w : warnings) {
            out.warnings.push_back(address + ": " + w);
        }
    }
    return out;
}

bool ExternLinker::standIn(const std::vector<ExternFailure>& failures) {
    // A file that could not be read is put right in its own declarations
    // first; the ones that named it may work then.
    std::vector<const ExternFailure*> chosen;
    for (const ExternFailure& f : failures) {
        if (!f.fileFailed) {
            chosen.push_back(&f);
        }
    }
    if (chosen.empty()) {
        for (const ExternFailure& f : failures) {
            chosen.push_back(&f);
        }
    }
    bool changed = false;
    for (const ExternFailure* f : chosen) {
        changed |= standInFor(*f);
    }
    return changed;
}

bool ExternLinker::standInFor(const ExternFailure& failure) {
    bool changed = false;
    for (auto& decl : decls_) {
        if (decl->doc == failure.document && !decl->standIn && decl->state == Decl::State::Chosen &&
            decl->urlsAsRead() == failure.urls) {
            decl->standIn = true;
            changed = true;
        }
    }
    return changed;
}

}  // namespace vrml
