#include "vrml/DocumentParser.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLAudioClip.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLMovieTexture.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QFileInfo>
#include <algorithm>

#include "vrml/FullTail.h"
#include "vrml/Url.h"

namespace vrml {
namespace {

constexpr const char* kCouldNotParse = "the world could not be read";
constexpr std::size_t kMaxMessages = 50;

struct ParseContext {
    std::string address;
    const ExternFiles* externs = nullptr;
    std::vector<std::string> messages;
    std::vector<std::string> chain;  // documents being read, outermost first
};

std::vector<ParseContext*>& contextStack() {
    static std::vector<ParseContext*> stack;
    return stack;
}

ParseContext* current() {
    return contextStack().empty() ? nullptr : contextStack().back();
}

class ContextScope {
  public:
    explicit ContextScope(ParseContext& c) { contextStack().push_back(&c); }
    ~ContextScope() { contextStack().pop_back(); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

// Messages of the engine go to the document being parsed; outside a parse
// they are dropped (the browser reports what matters itself).
void engineMessage(const SoError* error, void*) {
    if (ParseContext* c = current(); c != nullptr && c->messages.size() < kMaxMessages) {
        std::string text = error->getDebugString().getString();
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        c->messages.push_back(text);
    }
}

// Pulls the useful part out of an engine read error: "line 12: ..." .
std::string plainMessage(const std::string& raw) {
    std::string text = raw;
    const std::string marker = "Coin read error: ";
    if (auto at = text.find(marker); at != std::string::npos) {
        text = text.substr(at + marker.size());
    }
    for (auto& ch : text) {
        if (ch == '\n') {
            ch = ' ';
        }
    }
    return text;
}

void installMessageHandlers() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        SoReadError::setHandlerCallback(&engineMessage, nullptr);
        SoDebugError::setHandlerCallback(&engineMessage, nullptr);
    }
}

SoProto* findProtoIn(SoNode* root, const std::string& name) {
    SoSearchAction search;
    search.setType(SoProto::getClassTypeId());
    search.setSearchingAll(TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        auto* proto = static_cast<SoProto*>(paths[i]->getTail());
        if (name.empty() || name == proto->getProtoName().getString()) {
            return proto;
        }
    }
    return nullptr;
}

SoNode* readText(const std::string& text, int version, const std::string& address);

// The engine asks for an EXTERNPROTO: answer from the files fetched before
// the parse, never from a document that is being read already.
SoProto* fetchExternProto(SoInput*, const SbString* urls, const int count, void*) {
    ParseContext* c = current();
    if (c == nullptr || c->externs == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        const auto [doc, name] = splitFragment(resolveAddress(c->address, urls[i].getString()));
        auto it = c->externs->find(doc);
        if (it == c->externs->end()) {
            continue;
        }
        if (std::find(c->chain.begin(), c->chain.end(), doc) != c->chain.end()) {
            continue;
        }
        ParseContext nested;
        nested.address = doc;
        nested.externs = c->externs;
        nested.chain = c->chain;
        nested.chain.push_back(doc);
        SoNode* root = nullptr;
        {
            ContextScope scope(nested);
            root = readText(it->second.text, it->second.version, doc);
        }
        if (root == nullptr) {
            continue;
        }
        root->ref();
        SoProto* proto = findProtoIn(root, name);
        if (proto != nullptr) {
            proto->ref();
        }
        root->unref();
        if (proto != nullptr) {
            proto->unrefNoDelete();
            return proto;
        }
    }
    return nullptr;
}

SoNode* readText(const std::string& text, int version, const std::string& address) {
    SoInput in;
    in.setBuffer(text.data(), text.size());
    const std::string local = localPath(address);
    const std::string folder =
        local.empty() ? std::string()
                      : QFileInfo(QString::fromStdString(local)).absolutePath().toStdString();
    if (!folder.empty()) {
        SoInput::addDirectoryFirst(folder.c_str());
    }
    SoNode* root = version == 1 ? static_cast<SoNode*>(SoDB::readAll(&in))
                                : static_cast<SoNode*>(SoDB::readAllVRML(&in));
    if (!folder.empty()) {
        SoInput::removeDirectory(folder.c_str());
    }
    return root;
}

void rewrite(SoMFString& field, const std::string& base, bool keepFragments) {
    for (int i = 0; i < field.getNum(); ++i) {
        const std::string ref = field[i].getString();
        if (ref.empty() || (keepFragments && ref[0] == '#') || ref.rfind("javascript:", 0) == 0 ||
            ref.rfind("vrmlscript:", 0) == 0) {
            continue;
        }
        const std::string resolved = resolveAddress(base, ref);
        if (resolved != ref) {
            field.set1Value(i, resolved.c_str());
        }
    }
}

template <typename F>
void forEach(SoNode* scene, SoType type, F f) {
    SoSearchAction search;
    search.setType(type);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        f(fullTail(paths[i], type));
    }
}

}  // namespace

const std::string& currentParseAddress() {
    static const std::string none;
    ParseContext* c = current();
    return c == nullptr ? none : c->address;
}

ParsedDocument parseDocument(const std::string& text, int version, const std::string& address,
                             const ExternFiles& externs) {
    installMessageHandlers();
    SoProto::setFetchExternProtoCallback(&fetchExternProto, nullptr);
    ParseContext context;
    context.address = address;
    context.externs = &externs;
    context.chain.push_back(address);
    ParsedDocument out;
    SoNode* root = nullptr;
    {
        ContextScope scope(context);
        root = readText(text, version, address);
    }
    for (const std::string& m : context.messages) {
        out.warnings.push_back(plainMessage(m));
    }
    if (root == nullptr) {
        out.error = out.warnings.empty() ? std::string(kCouldNotParse) : out.warnings.back();
        return out;
    }
    out.scene = SceneRef(root);
    absolutizeUrls(root, address);
    return out;
}

SoNode* unwrapFragment(SoNode* root) {
    // The engine hands back a lone top-level node as it is, and wraps
    // several in a group of its own, without a name.
    const bool wrapper = root->getTypeId() == SoVRMLGroup::getClassTypeId() ||
                         root->getTypeId() == SoSeparator::getClassTypeId();
    if (!wrapper || root->getName().getLength() > 0) {
        return root;
    }
    auto* group = static_cast<SoGroup*>(root);
    if (group->getNumChildren() == 1) {
        return group->getChild(0);
    }
    auto* plain = new SoGroup;
    for (int i = 0; i < group->getNumChildren(); ++i) {
        plain->addChild(group->getChild(i));
    }
    return plain;
}

void absolutizeUrls(SoNode* scene, const std::string& address) {
    if (scene == nullptr || address.empty()) {
        return;
    }
    forEach(scene, SoVRMLImageTexture::getClassTypeId(),
            [&](SoNode* n) { rewrite(static_cast<SoVRMLImageTexture*>(n)->url, address, false); });
    forEach(scene, SoVRMLMovieTexture::getClassTypeId(),
            [&](SoNode* n) { rewrite(static_cast<SoVRMLMovieTexture*>(n)->url, address, false); });
    forEach(scene, SoVRMLAudioClip::getClassTypeId(),
            [&](SoNode* n) { rewrite(static_cast<SoVRMLAudioClip*>(n)->url, address, false); });
    forEach(scene, SoVRMLInline::getClassTypeId(),
            [&](SoNode* n) { rewrite(static_cast<SoVRMLInline*>(n)->url, address, false); });
    forEach(scene, SoVRMLAnchor::getClassTypeId(),
            [&](SoNode* n) { rewrite(static_cast<SoVRMLAnchor*>(n)->url, address, true); });
    forEach(scene, SoVRMLBackground::getClassTypeId(), [&](SoNode* n) {
        auto* bg = static_cast<SoVRMLBackground*>(n);
        for (SoMFString* f : {&bg->frontUrl, &bg->backUrl, &bg->leftUrl, &bg->rightUrl, &bg->topUrl,
                              &bg->bottomUrl}) {
            rewrite(*f, address, false);
        }
    });
}

}  // namespace vrml
