#include "vrml/load/DocumentParser.h"

#include <Inventor/SbString.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <sys/mman.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vrml/fetch/Url.h"
#include "vrml/load/GeometryGuard.h"
#include "vrml/load/Replacements.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr const char* kCouldNotParse = "the world could not be read";
constexpr const char* kListsOutOfStep =
    "the world could not be read: its number lists did not match its face sets";
constexpr std::size_t kMaxMessages = 50;
constexpr std::size_t kStreamBytes = 1024 * 1024;
constexpr std::size_t kKeptBytes = 1024 * 1024;
constexpr std::size_t kReleaseStep = 4 * 1024 * 1024;

// The text as the engine reads it. A large one is read through a stream
// that gives the pages already read back to the system, so that the text and
// the scene it becomes are not both held whole; between its reads the
// parse is sliced, and a cancelled load reads as the end of the text.
class EngineInput {
  public:
    explicit EngineInput(std::string text) : text_(std::move(text)) {
        if (text_.size() >= kStreamBytes) {
            const cookie_io_functions_t io{&EngineInput::read, nullptr, &EngineInput::seek,
                                           nullptr};
            stream_.reset(fopencookie(this, "r", io));
        }
        if (stream_) {
            in_.setFilePointer(stream_.get());
        } else {
            in_.setBuffer(text_.data(), text_.size());
        }
    }
    EngineInput(const EngineInput&) = delete;
    EngineInput& operator=(const EngineInput&) = delete;

    SoInput& input() { return in_; }

  private:
    static ssize_t read(void* self, char* buffer, std::size_t size) {
        auto& e = *static_cast<EngineInput*>(self);
        if (e.cancelled_ ||
            !betweenSlices(static_cast<double>(e.pos_) / static_cast<double>(e.text_.size()))) {
            e.cancelled_ = true;
            return 0;
        }
        const std::size_t n = std::min(size, e.text_.size() - e.pos_);
        std::memcpy(buffer, e.text_.data() + e.pos_, n);
        e.pos_ += n;
        e.releaseRead();
        return static_cast<ssize_t>(n);
    }

    static int seek(void* self, off64_t* offset, int whence) {
        auto& e = *static_cast<EngineInput*>(self);
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(e.pos_)
                                                  : static_cast<off64_t>(e.text_.size());
        const off64_t to = base + *offset;
        if (to < static_cast<off64_t>(e.released_) || to > static_cast<off64_t>(e.text_.size())) {
            return -1;
        }
        e.pos_ = static_cast<std::size_t>(to);
        *offset = to;
        return 0;
    }

    // Whole pages well behind the reading position are not read again; the
    // string is dropped unread once the engine is done.
    void releaseRead() {
        if (pos_ < released_ + kKeptBytes + kReleaseStep) {
            return;
        }
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto base = reinterpret_cast<std::uintptr_t>(text_.data());
        const std::uintptr_t from = (base + released_ + page - 1) & ~(page - 1);
        const std::uintptr_t to = (base + pos_ - kKeptBytes) & ~(page - 1);
        if (to > from) {
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
            released_ = to - base;
        }
    }

    std::string text_;
    std::size_t pos_ = 0;
    std::size_t released_ = 0;
    bool cancelled_ = false;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> stream_;  // outlives the engine's input
    SoInput in_;
};

// What one top-level parse shares with the parses of its EXTERNPROTO files.
struct ParseSession {
    const ExternFiles* externs = nullptr;
    std::map<std::string, SoNode*> read;  // EXTERNPROTO files read so far; null: unreadable
    std::vector<ExternFailure> failures;

    ParseSession() = default;
    ParseSession(const ParseSession&) = delete;
    ParseSession& operator=(const ParseSession&) = delete;
    ~ParseSession() {
        for (auto& [doc, root] : read) {
            if (root != nullptr) {
                root->unref();
            }
        }
    }
};

struct ParseContext {
    std::string address;
    bool mayReadLocal = true;
    std::shared_ptr<ByteBudget> budget;
    std::shared_ptr<TakenLists> lists;
    SoInput* input = nullptr;  // while its text is being read
    ParseSession* session = nullptr;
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

// A PROTO of a file's own statements, which the engine keeps among the
// children of the file's root; the first one for an empty name.
SoProto* findProtoIn(SoNode* root, const std::string& name) {
    const SoChildList* children = root->getChildren();
    for (int i = 0; children != nullptr && i < children->getLength(); ++i) {
        SoNode* child = (*children)[i];
        if (!child->isOfType(SoProto::getClassTypeId())) {
            continue;
        }
        auto* proto = static_cast<SoProto*>(child);
        if (name.empty() || name == proto->getProtoName().getString()) {
            return proto;
        }
    }
    return nullptr;
}

SoNode* readText(std::string text, int version, const std::string& address);

bool inChain(const ParseContext& c, const std::string& doc) {
    return std::find(c.chain.begin(), c.chain.end(), doc) != c.chain.end();
}

// An EXTERNPROTO file, read once per parse; null when it was not fetched or
// cannot be read (then unreadable is set).
SoNode* readExternFile(ParseContext& c, const std::string& doc, bool& unreadable) {
    ParseSession& session = *c.session;
    if (auto it = session.read.find(doc); it != session.read.end()) {
        unreadable |= it->second == nullptr;
        return it->second;
    }
    const auto file = session.externs->find(doc);
    if (file == session.externs->end()) {
        return nullptr;
    }
    ParseContext nested;
    nested.address = doc;
    nested.mayReadLocal = c.mayReadLocal;
    nested.budget = c.budget;
    nested.session = &session;
    nested.chain = c.chain;
    nested.chain.push_back(doc);
    SoNode* root = nullptr;
    {
        ContextScope scope(nested);
        root = readText(file->second.text, file->second.version, doc);
    }
    for (const std::string& m : nested.messages) {
        if (c.messages.size() < kMaxMessages) {
            c.messages.push_back(doc + ": " + m);
        }
    }
    if (root != nullptr) {
        root->ref();
    }
    unreadable |= root == nullptr;
    session.read[doc] = root;
    return root;
}

// The engine asks for an EXTERNPROTO: answer from the PROTOs this document
// declared so far, or from the files fetched before the parse, never from a
// document that is being read already. What cannot be answered is noted, so
// that the loader can stand in for it and parse again.
SoProto* fetchExternProto(SoInput* in, const SbString* urls, const int count, void*) {
    ParseContext* c = current();
    if (c == nullptr || c->session == nullptr) {
        return nullptr;
    }
    bool unreadable = false;
    for (int i = 0; i < count; ++i) {
        const auto [doc, name] = splitFragment(resolveAddress(c->address, urls[i].getString()));
        SoProto* proto = nullptr;
        if (doc == c->address) {
            proto = name.empty() ? nullptr : in->findProto(SbName(name.c_str()));
        } else if (!inChain(*c, doc)) {
            SoNode* root = readExternFile(*c, doc, unreadable);
            proto = root == nullptr ? nullptr : findProtoIn(root, name);
        }
        if (proto != nullptr) {
            return proto;
        }
    }
    ExternFailure failure;
    failure.document = c->address;
    for (int i = 0; i < count; ++i) {
        failure.urls.emplace_back(urls[i].getString());
    }
    failure.fileFailed = unreadable;
    c->session->failures.push_back(std::move(failure));
    return nullptr;
}

SoNode* readText(std::string text, int version, const std::string& address) {
    EngineInput source(std::move(text));
    SoInput& in = source.input();
    const std::string local = localPath(address);
    const std::string folder =
        local.empty() ? std::string()
                      : QFileInfo(QString::fromStdString(local)).absolutePath().toStdString();
    if (!folder.empty()) {
        SoInput::addDirectoryFirst(folder.c_str());
    }
    ParseContext* context = current();
    if (context != nullptr) {
        context->input = &in;
    }
    SoNode* root = version == 1 ? static_cast<SoNode*>(SoDB::readAll(&in))
                                : static_cast<SoNode*>(SoDB::readAllVRML(&in));
    if (context != nullptr) {
        context->input = nullptr;
    }
    if (!folder.empty()) {
        SoInput::removeDirectory(folder.c_str());
    }
    return root;
}

}  // namespace

int currentParseLine() {
    ParseContext* c = current();
    if (c == nullptr || c->input == nullptr) {
        return 0;
    }
    SbString where;  // "Occurred at line 12 in ..."
    c->input->getLocationString(where);
    const std::string text = where.getString();
    const auto at = text.find("line ");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 5);
}

const std::string& currentParseAddress() {
    static const std::string none;
    ParseContext* c = current();
    return c == nullptr ? none : c->address;
}

bool currentParseMayReadLocal() {
    ParseContext* c = current();
    return c == nullptr || c->mayReadLocal;
}

std::shared_ptr<ByteBudget> currentParseBudget() {
    ParseContext* c = current();
    return c == nullptr ? nullptr : c->budget;
}

TakenLists* currentParseLists() {
    ParseContext* c = current();
    return c == nullptr ? nullptr : c->lists.get();
}

void noteParseWarning(const std::string& text) {
    if (ParseContext* c = current(); c != nullptr && c->messages.size() < kMaxMessages) {
        c->messages.push_back(text);
    }
}

ParsedDocument parseDocument(std::string text, int version, const std::string& address,
                             const ExternFiles& externs, const ParseRules& rules) {
    installMessageHandlers();
    SoProto::setFetchExternProtoCallback(&fetchExternProto, nullptr);
    ParseSession session;
    session.externs = &externs;
    ParseContext context;
    context.address = address;
    context.mayReadLocal = rules.mayReadLocal;
    context.budget = rules.budget;
    context.lists = rules.lists;
    context.session = &session;
    context.chain.push_back(address);
    ParsedDocument out;
    SoNode* root = nullptr;
    {
        ContextScope scope(context);
        root = readText(std::move(text), version, address);
    }
    for (const std::string& m : context.messages) {
        out.warnings.push_back(plainMessage(m));
    }
    out.externFailures = std::move(session.failures);
    if (root != nullptr && rules.lists &&
        (rules.lists->outOfStep || rules.lists->nextFaceSet != rules.lists->faceSets.size())) {
        // A face set went without its values: the scene is not the world's.
        root->ref();
        root->unref();
        root = nullptr;
        out.warnings.emplace_back(kListsOutOfStep);
    }
    if (root == nullptr) {
        out.error = out.warnings.empty() ? std::string(kCouldNotParse) : out.warnings.back();
        return out;
    }
    out.scene = SceneRef(root);
    out.check = checkScene(root);
    for (std::string& w : out.check.warnings) {
        out.warnings.push_back(std::move(w));
    }
    out.check.warnings.clear();
    for (SoNode* geometry : out.check.geometry) {
        guardGeometry(geometry);
    }
    out.resources = collectResources(root, address);
    out.resources.inlineUses = out.check.inlines;
    return out;
}

SoNode* unwrapFragment(SoNode* root) {
    // The engine hands back a lone top-level node as it is, and wraps
    // several in a group of its own, without a name.
    const bool wrapper = replacedEngineType(root->getTypeId()) == SoVRMLGroup::getClassTypeId() ||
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

}  // namespace vrml
