// The scene scanner's driving, its frames (statements, node bodies, node
// lists, interfaces) and its nodes; fields and names have files of their own.
#include "vrml/text/SceneScanner.h"

#include <Inventor/SbName.h>

#include <algorithm>

#include "vrml/text/ExternProtoEdits.h"
#include "vrml/text/TextFormat.h"
#include "vrml/text/VrmlStrings.h"

namespace vrml {
namespace {

// The engine keeps a name in a fixed buffer and overruns it at 65506 bytes.
constexpr std::size_t kEngineNameLimit = 65000;

constexpr const char* kUnknownNode = "unknown node type %s skipped";
constexpr const char* kRecursiveProto = "PROTO %s instantiates itself; instance skipped";
constexpr const char* kWrongClass = "%s node not allowed in field %s; skipped";
constexpr const char* kUnknownUse = "USE of unknown name %s skipped";
constexpr const char* kRemovedUse = "USE %s of a skipped node skipped";
constexpr const char* kSelfUse = "%s USEs itself inside its own DEF; USE skipped";
constexpr const char* kWrongUse = "USE %s: %s node not allowed in field %s; skipped";
constexpr const char* kStray = "stray '%s' skipped";
constexpr const char* kUnexpected = "unexpected %s skipped";
constexpr const char* kMissingBracket = "missing ']' added before '}'";
constexpr const char* kUnclosed = "the world ends early: '%s' on line %s is not closed";
constexpr const char* kMoreWarnings = "%s more warnings";
constexpr const char* kTooManyNodes =
    "world has more than %s nodes once its USEs and PROTO instances are expanded";
constexpr const char* kExpandsTooDeep =
    "world nests deeper than %s levels once its USEs and PROTO instances are expanded";
constexpr const char* kProtoTooLarge = "line %s: PROTO %s expands to more than %s nodes";
constexpr const char* kTooManyCopies =
    "world's PROTO instances would have the engine copy more than %s nodes";
constexpr const char* kProtoTooDeep = "line %s: PROTO %s nests deeper than %s levels once expanded";
constexpr const char* kNodelessBody =
    "PROTO %s declares no node, only PROTOs of its own; they were skipped";

bool isDeclarationKeyword(std::string_view w) {
    return w == "eventIn" || w == "eventOut" || w == "field" || w == "exposedField";
}

TokenLimits limitsFrom(const SanitizeOptions& o) {
    TokenLimits l;
    l.maxDepth = o.maxDepth;
    l.maxNameBytes = std::min(o.maxTokenBytes, kEngineNameLimit);
    l.maxNumberBytes = o.maxNumberBytes;
    l.maxStringBytes = o.maxStringBytes;
    l.maxUnterminatedBytes = o.maxTokenBytes;
    return l;
}

}  // namespace

SceneScanner::SceneScanner(std::string& text, std::size_t start, int version,
                           const SanitizeOptions& options, FieldCatalog& catalog)
    : text_(text),
      start_(start),
      version_(version),
      options_(options),
      catalog_(catalog),
      tok_(text, start, 1, limitsFrom(options)),
      edits_(text),
      lists_(version == 2 ? options.takeListsFrom : 0) {}

// ---- driving ----

bool SceneScanner::run() {
    frames_.push_back(Frame{});
    frames_.back().line = 1;
    defScopes_.emplace_back();
    protoScopes_.emplace_back();
    while (true) {
        const Token t = take();
        if (t.is(TokenKind::Error)) {
            return refuse(tok_.error());
        }
        if (t.is(TokenKind::End)) {
            return finish();
        }
        dispatch(t);
        if (!error_.empty()) {
            return false;
        }
    }
}

Token SceneScanner::take() {
    const Token t = tok_.next();
    if (t.kind != TokenKind::End && t.kind != TokenKind::Error) {
        lastEnd_ = t.end;
    }
    return t;
}

void SceneScanner::dispatch(const Token& t) {
    switch (frames_.back().kind) {
        case FrameKind::Statements:
            onStatement(t);
            break;
        case FrameKind::NodeBody:
            onBodyElement(t);
            break;
        case FrameKind::NodeList:
            onListElement(t);
            break;
        case FrameKind::Interface:
            onInterfaceElement(t);
            break;
    }
}

bool SceneScanner::finish() {
    if (unclosedLine_ != 0) {
        return refuse(
            fillIn(kUnclosed, {unclosedBracket_ ? "[" : "{", std::to_string(unclosedLine_)}));
    }
    if (frames_.size() > 1) {
        const Frame& f = frames_.back();
        const bool list = f.kind == FrameKind::NodeList || f.kind == FrameKind::Interface;
        return refuse(fillIn(kUnclosed, {list ? "[" : "{", std::to_string(f.line)}));
    }
    finishDefScope();
    // Taking lists out moves the text: only before replacements, or without them.
    if (!edits_.replacing()) {
        taken_ = lists_.take(text_, start_);
    }
    edits_.apply();
    return true;
}

bool SceneScanner::refuse(std::string reason) {
    error_ = std::move(reason);
    return false;
}

void SceneScanner::warn(int line, std::string text) {
    if (warnings_.size() >= options_.maxWarnings) {
        ++droppedWarnings_;
        return;
    }
    warnings_.push_back("line " + std::to_string(line) + ": " + text);
}

std::vector<std::string> SceneScanner::takeWarnings() {
    if (droppedWarnings_ > 0) {
        warnings_.push_back(fillIn(kMoreWarnings, {std::to_string(droppedWarnings_)}));
        droppedWarnings_ = 0;
    }
    return std::move(warnings_);
}

std::vector<ProtoOutline> SceneScanner::protoOutlines() const {
    std::vector<ProtoOutline> out;
    for (const auto& p : protos_) {
        if (!p->blanked) {
            out.push_back(outlineOf(*p));
        }
    }
    return out;
}

std::vector<std::string> SceneScanner::externProtoUrls() const {
    std::vector<std::string> urls;
    for (const auto& p : protos_) {
        if (p->external && !p->blanked) {
            urls.insert(urls.end(), p->urls.begin(), p->urls.end());
        }
    }
    return urls;
}

void SceneScanner::skipRest(const Token& opener) {
    if (!tok_.skipBalanced(opener) && unclosedLine_ == 0) {
        unclosedLine_ = opener.line;
        unclosedBracket_ = opener.is(TokenKind::OpenBracket);
    }
    lastEnd_ = tok_.lastEnd();
}

void SceneScanner::blankJunk(const Token& t) {
    if (t.is(TokenKind::OpenBrace) || t.is(TokenKind::OpenBracket)) {
        skipRest(t);
    }
    warn(t.line, fillIn(kUnexpected, {t.text.substr(0, 40)}));
    edits_.blank(t.begin, lastEnd_);
}

// ---- statements, bodies, lists, interfaces ----

void SceneScanner::onStatement(const Token& t) {
    if (t.is(TokenKind::CloseBrace) && frames_.back().proto != nullptr) {
        closeProtoBody(t);
    } else if (t.is(TokenKind::CloseBrace) || t.is(TokenKind::CloseBracket)) {
        warn(t.line, fillIn(kStray, {t.text}));
        edits_.blank(t.begin, t.end);
    } else if (t.isWord("PROTO") || t.isWord("EXTERNPROTO")) {
        beginProto(t);
    } else if (t.isWord("ROUTE")) {
        route(t);
    } else if (t.is(TokenKind::Word)) {
        nodeStatement(t, NodeSite{t.begin, nullptr, {}});
    } else {
        blankJunk(t);
    }
}

void SceneScanner::onBodyElement(const Token& t) {
    if (t.is(TokenKind::CloseBrace)) {
        closeNode(t.line);
        return;
    }
    if (t.is(TokenKind::CloseBracket)) {
        warn(t.line, fillIn(kStray, {t.text}));
        edits_.blank(t.begin, t.end);
        return;
    }
    if (!t.is(TokenKind::Word)) {
        blankJunk(t);
        return;
    }
    const Frame& f = frames_.back();
    repeated_.element(t.begin, static_cast<int>(openDefs_.size()));
    if (t.isWord("ROUTE")) {
        route(t);
    } else if (t.isWord("PROTO") || t.isWord("EXTERNPROTO")) {
        beginProto(t);
    } else if (f.ownFields != nullptr && isDeclarationKeyword(t.text)) {
        declaration(t, *f.ownFields, false);
    } else if (const FieldInfo* info = bodyField(f, t.text)) {
        if (info->kind == ValueKind::Node) {
            if (const auto earlier =
                    repeated_.nodeField(t.text, t.begin, static_cast<int>(openDefs_.size()))) {
                dropEarlierValue(*earlier, t);
            }
        }
        fieldValue(t, *info);
    } else if (f.inlineChildren &&
               (tok_.peek().is(TokenKind::OpenBrace) || t.isWord("DEF") || t.isWord("USE"))) {
        nodeStatement(t, NodeSite{t.begin, nullptr, {}});
    } else {
        unknownField(t);
    }
}

void SceneScanner::onListElement(const Token& t) {
    if (t.is(TokenKind::CloseBracket)) {
        frames_.pop_back();
    } else if (t.is(TokenKind::CloseBrace)) {
        edits_.replace(t.begin, "}", "]}");
        warn(t.line, kMissingBracket);
        frames_.pop_back();
        dispatch(t);
    } else if (t.isWord("ROUTE")) {
        route(t);
    } else if (t.is(TokenKind::Word)) {
        nodeStatement(t, NodeSite{t.begin, frames_.back().slot, {}});
    } else {
        blankJunk(t);
    }
}

void SceneScanner::onInterfaceElement(const Token& t) {
    ProtoDecl& proto = *frames_.back().proto;
    if (t.is(TokenKind::CloseBracket)) {
        closeInterface(t);
    } else if (t.is(TokenKind::Word) && isDeclarationKeyword(t.text)) {
        declaration(t, proto.fields, proto.external, &proto);
    } else {
        blankJunk(t);
    }
}

void SceneScanner::closeInterface(const Token&) {
    ProtoDecl* proto = frames_.back().proto;
    frames_.pop_back();
    defScopes_.pop_back();
    if (proto->external) {
        proto->urlsAt = tok_.peek().begin;
        if (tok_.peek().is(TokenKind::String)) {
            proto->urls.push_back(unquoteVrml(take().text));
        } else if (tok_.peek().is(TokenKind::OpenBracket)) {
            take();
            while (tok_.peek().is(TokenKind::String)) {
                proto->urls.push_back(unquoteVrml(take().text));
            }
            if (tok_.peek().is(TokenKind::CloseBracket)) {
                take();
            }
        }
        proto->end = lastEnd_;
        if (!proto->shadowedByProto && !proto->urls.empty()) {
            consultExterns(*proto);
        }
        finishProto(*proto);
        return;
    }
    if (!tok_.peek().is(TokenKind::OpenBrace)) {
        return;
    }
    const Token brace = take();
    proto->open = true;
    proto->bodyBegin = brace.end;
    tally_.beginBody(brace.depth);
    openProtos_.push_back(proto);
    defScopes_.emplace_back();
    protoScopes_.emplace_back();
    Frame body;
    body.kind = FrameKind::Statements;
    body.line = brace.line;
    body.proto = proto;
    frames_.push_back(body);
}

void SceneScanner::closeProtoBody(const Token& t) {
    ProtoDecl* proto = frames_.back().proto;
    finishDefScope();
    frames_.pop_back();
    defScopes_.pop_back();
    protoScopes_.pop_back();
    openProtos_.pop_back();
    proto->open = false;
    proto->end = t.end;
    proto->expansion = tally_.endBody();
    closeNodelessBody(*proto, t);
    checkExpansion();
    if (proto->expansion.nodes > options_.maxNodes) {
        refuse(fillIn(kProtoTooLarge, {std::to_string(proto->line), proto->name,
                                       std::to_string(options_.maxNodes)}));
    } else if (proto->expansion.depth > options_.maxDepth) {
        refuse(fillIn(kProtoTooDeep, {std::to_string(proto->line), proto->name,
                                      std::to_string(options_.maxDepth)}));
    }
    finishProto(*proto);
}

void SceneScanner::closeNode(int line) {
    if (frames_.back().faceSet >= 0) {
        lists_.closeFaceSet(frames_.back().faceSet, line);
    }
    const int defId = frames_.back().defId;
    if (defId >= 0) {
        openDefs_[defId] = 0;
    }
    frames_.pop_back();
    repeated_.closeNode();
    tally_.endNode(defId);
    checkExpansion();
}

void SceneScanner::checkExpansion() {
    const Expansion total = tally_.openTotal();
    if (total.copies > options_.maxProtoCopies) {
        refuse(fillIn(kTooManyCopies, {std::to_string(options_.maxProtoCopies)}));
        return;
    }
    if (tally_.insideBody()) {
        return;
    }
    if (total.nodes > options_.maxNodes) {
        refuse(fillIn(kTooManyNodes, {std::to_string(options_.maxNodes)}));
    } else if (total.depth > options_.maxDepth) {
        refuse(fillIn(kExpandsTooDeep, {std::to_string(options_.maxDepth)}));
    }
}

// The engine crashes on a second instance of a PROTO whose body holds
// nothing but a PROTO; without a node, the body makes nothing anyway.
void SceneScanner::closeNodelessBody(ProtoDecl& proto, const Token& close) {
    if (proto.firstSeen || !proto.declaresNested) {
        return;
    }
    edits_.blank(proto.bodyBegin, close.begin);
    for (const auto& p : protos_) {
        if (p->begin >= proto.bodyBegin && p->end <= close.begin) {
            p->blanked = true;
        }
    }
    warn(proto.line, fillIn(kNodelessBody, {proto.name}));
}

// ---- nodes ----

void SceneScanner::nodeStatement(const Token& t, const NodeSite& site) {
    if (t.isWord("NULL")) {
        return;
    }
    if (t.isWord("USE")) {
        if (tok_.peek().is(TokenKind::Word)) {
            useNode(take(), site, t.begin);
        }
        return;
    }
    Token typeTok = t;
    std::string defName;
    if (t.isWord("DEF")) {
        if (!tok_.peek().is(TokenKind::Word) || !tok_.peekSecond().is(TokenKind::Word)) {
            return;
        }
        defName = std::string(take().text);
        typeTok = take();
    }
    if (!tok_.peek().is(TokenKind::OpenBrace)) {
        warn(typeTok.line, fillIn(kUnexpected, {typeTok.text.substr(0, 40)}));
        edits_.blank(site.blankFrom, typeTok.end);
        if (!defName.empty()) {
            bindDef(defName, nullptr, SoType::badType(), true);
        }
        return;
    }
    const ResolvedType r = resolveType(typeTok.text);
    if (!r.known && version_ == 1 && tok_.peekSecond().isWord("fields")) {
        skipRest(take());  // a node that describes its own fields: the engine reads it
        bindDef(defName, nullptr, SoType::badType(), false);
        return;
    }
    if (!r.known) {
        dropNode(typeTok, site, defName, fillIn(kUnknownNode, {typeTok.text}));
    } else if (r.proto != nullptr && r.proto->open) {
        dropNode(typeTok, site, defName, fillIn(kRecursiveProto, {typeTok.text}));
    } else if (!slotAccepts(site.slot, r.type)) {
        dropNode(typeTok, site, defName, fillIn(kWrongClass, {typeTok.text, site.field}));
    } else {
        openNode(typeTok, r, defName, site);
    }
}

void SceneScanner::dropNode(const Token& typeTok, const NodeSite& site, const std::string& defName,
                            std::string why) {
    skipRest(take());
    warn(typeTok.line, std::move(why));
    edits_.blank(site.blankFrom, lastEnd_);
    if (!defName.empty()) {
        bindDef(defName, nullptr, SoType::badType(), true);
    }
}

void SceneScanner::openNode(const Token& typeTok, const ResolvedType& r, const std::string& defName,
                            const NodeSite& site) {
    noteFirstNode(r.type);
    const Token brace = take();
    tally_.beginNode(typeTok.depth, r.proto != nullptr ? &r.proto->expansion : nullptr);
    repeated_.openNode();
    Frame f;
    f.kind = FrameKind::NodeBody;
    f.line = brace.line;
    f.fields = r.fields;
    f.typeName = std::string(typeTok.text);
    if (r.proto != nullptr) {
        ++r.proto->instances;
        r.proto->nameAt.push_back(typeTok.begin);
    } else {
        f.inlineChildren = r.engine->inlineChildren;
        if (r.engine->script) {
            scriptFields_.push_back(std::make_unique<FieldSet>(r.engine->fields));
            f.ownFields = scriptFields_.back().get();
            f.fields = f.ownFields;
        }
    }
    if (!defName.empty()) {
        f.defId = bindDef(defName, f.fields, r.type, false);
        openDefs_[f.defId] = 1;
    }
    noteFaceSet(f, typeTok, r, site);
    frames_.push_back(std::move(f));
}

void SceneScanner::useNode(const Token& name, const NodeSite& site, std::size_t useBegin) {
    const std::size_t from = std::min(site.blankFrom, useBegin);
    const DefEntry* e = findDef(name.text);
    std::string why;
    if (e == nullptr) {
        why = fillIn(kUnknownUse, {name.text});
    } else if (e->removed) {
        why = fillIn(kRemovedUse, {name.text});
    } else if (openDefs_[e->id]) {
        why = fillIn(kSelfUse, {name.text});
    } else if (!slotAccepts(site.slot, e->type)) {
        why = fillIn(kWrongUse, {name.text, e->type.getName().getString(), site.field});
    }
    if (why.empty()) {
        noteFirstNode(e->type);
        repeated_.used(e->id, from, name.end);
        tally_.use(e->id, name.depth);
        checkExpansion();
        return;
    }
    warn(name.line, std::move(why));
    edits_.blank(from, name.end);
}

SceneScanner::ResolvedType SceneScanner::resolveType(std::string_view name) {
    ResolvedType r;
    if (ProtoDecl* p = findProto(name)) {
        r.known = true;
        r.proto = p;
        r.type = p->firstType;
        r.fields = &p->fields;
        return r;
    }
    if (const NodeTypeInfo* info = catalog_.find(name, version_)) {
        r.known = true;
        r.engine = info;
        r.type = info->type;
        r.fields = &info->fields;
    }
    return r;
}

void SceneScanner::noteFirstNode(SoType type) {
    Frame& f = frames_.back();
    if (f.kind == FrameKind::Statements && f.proto != nullptr && !f.proto->firstSeen) {
        f.proto->firstSeen = true;
        f.proto->firstType = type;
    }
}

}  // namespace vrml
