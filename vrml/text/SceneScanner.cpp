#include "vrml/text/SceneScanner.h"

#include <Inventor/SbName.h>

#include <algorithm>

#include "vrml/text/ExternProtoEdits.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

// The engine keeps a name in a fixed buffer and overruns it at 65506 bytes.
constexpr std::size_t kEngineNameLimit = 65000;

constexpr const char* kUnknownNode = "unknown node type %s skipped";
constexpr const char* kRecursiveProto = "PROTO %s instantiates itself; instance skipped";
constexpr const char* kWrongClass = "%s node not allowed in field %s; skipped";
constexpr const char* kUnknownField = "unknown field %s of %s skipped";
constexpr const char* kUnknownUse = "USE of unknown name %s skipped";
constexpr const char* kRemovedUse = "USE %s of a skipped node skipped";
constexpr const char* kSelfUse = "%s USEs itself inside its own DEF; USE skipped";
constexpr const char* kWrongUse = "USE %s: %s node not allowed in field %s; skipped";
constexpr const char* kIsOutside = "IS outside a PROTO skipped";
constexpr const char* kIsUnknown = "IS names unknown field %s of PROTO %s; skipped";
constexpr const char* kUnknownFieldType = "unknown field type %s skipped";
constexpr const char* kStray = "stray '%s' skipped";
constexpr const char* kUnexpected = "unexpected %s skipped";
constexpr const char* kMissingBracket = "missing ']' added before '}'";
constexpr const char* kMalformedProto = "malformed PROTO %s skipped";
constexpr const char* kRedeclaredRenamed =
    "%s declared again on line %s; the earlier one renamed %s";
constexpr const char* kRedeclaredSkipped = "%s declared again on line %s; the earlier one skipped";
constexpr const char* kShadowedExtern = "EXTERNPROTO %s skipped: a PROTO of this file declares it";
constexpr const char* kExternWithoutUrl = "EXTERNPROTO %s without a URL skipped";
constexpr const char* kRouteNode = "ROUTE from or to unknown node %s skipped";
constexpr const char* kRouteRemoved = "ROUTE from or to skipped node %s skipped";
constexpr const char* kRouteField = "ROUTE names unknown field %s.%s; skipped";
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
constexpr const char* kGivenAgain = "field %s of %s given again; the earlier value skipped";
constexpr const char* kNotFinite = "%s of %s is not a finite number; its default is used";
constexpr const char* kNodelessBody =
    "PROTO %s declares no node, only PROTOs of its own; they were skipped";

bool looksLikeValue(std::string_view w) {
    const char c = w.empty() ? ' ' : w[0];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || w == "TRUE" ||
           w == "FALSE";
}

bool isDeclarationKeyword(std::string_view w) {
    return w == "eventIn" || w == "eventOut" || w == "field" || w == "exposedField";
}

bool isSpaceLike(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of a string token without quotes and escapes.
std::string unquote(std::string_view s) {
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size()) {
            ++i;
        }
        out += s[i];
    }
    return out;
}

// The fields whose strings are URLs, by node type.
bool holdsUrls(std::string_view type, std::string_view field) {
    static constexpr std::string_view kUrlNodes[] = {"ImageTexture", "MovieTexture", "AudioClip",
                                                     "Inline", "Anchor"};
    static constexpr std::string_view kSkyFields[] = {"frontUrl", "backUrl", "leftUrl",
                                                      "rightUrl", "topUrl",  "bottomUrl"};
    if (type == "Background") {
        return std::find(std::begin(kSkyFields), std::end(kSkyFields), field) !=
               std::end(kSkyFields);
    }
    return field == "url" &&
           std::find(std::begin(kUrlNodes), std::end(kUrlNodes), type) != std::end(kUrlNodes);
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
      version_(version),
      options_(options),
      catalog_(catalog),
      tok_(text, start, 1, limitsFrom(options)),
      edits_(text) {}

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
        closeNode();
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
            proto->urls.push_back(unquote(take().text));
        } else if (tok_.peek().is(TokenKind::OpenBracket)) {
            take();
            while (tok_.peek().is(TokenKind::String)) {
                proto->urls.push_back(unquote(take().text));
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

void SceneScanner::closeNode() {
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
        openNode(typeTok, r, defName);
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

void SceneScanner::openNode(const Token& typeTok, const ResolvedType& r,
                            const std::string& defName) {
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

// ---- fields ----

const FieldInfo* SceneScanner::bodyField(const Frame& f, std::string_view name) {
    if (f.fields == nullptr) {
        return nullptr;
    }
    if (auto it = f.fields->find(std::string(name)); it != f.fields->end()) {
        return &it->second;
    }
    return tok_.peek().isWord("IS") ? findEventField(*f.fields, name) : nullptr;
}

void SceneScanner::fieldValue(const Token& name, const FieldInfo& info) {
    if (tok_.peek().isWord("IS")) {
        isMapping(name, info, name.begin);
    } else if (info.kind == ValueKind::Node) {
        nodeFieldValue(info, NodeSite{name.begin, info.slot, std::string(name.text)});
    } else if (options_.rebaseUrl && holdsUrls(frames_.back().typeName, name.text)) {
        rebaseUrls();
    } else if (skipTypedValue(info) && info.kind == ValueKind::Plain) {
        warn(name.line, fillIn(kNotFinite, {name.text, frames_.back().typeName}));
        edits_.blank(name.begin, lastEnd_);
    }
}

void SceneScanner::dropEarlierValue(const RepeatedFields::Given& earlier, const Token& again) {
    edits_.blank(earlier.begin, earlier.end);
    for (const auto& [begin, end] : repeated_.usesOf(earlier)) {
        edits_.blank(begin, end);
    }
    for (auto& [name, entry] : defScopes_.back().names) {
        if (entry.id >= earlier.firstDef && entry.id < earlier.endDef) {
            entry.removed = true;
        }
    }
    warn(again.line, fillIn(kGivenAgain, {earlier.name, frames_.back().typeName}));
}

void SceneScanner::rebaseUrls() {
    const bool list = tok_.peek().is(TokenKind::OpenBracket);
    if (list) {
        take();
    }
    while (tok_.peek().is(TokenKind::String)) {
        const Token s = take();
        const std::string url = unquote(s.text);
        const std::string rebased = options_.rebaseUrl(url);
        if (rebased != url) {
            edits_.replace(s.begin, s.text, quotedString(rebased));
        }
    }
    if (list && tok_.peek().is(TokenKind::CloseBracket)) {
        take();
    }
}

void SceneScanner::nodeFieldValue(const FieldInfo& info, const NodeSite& site) {
    const Token& next = tok_.peek();
    if (next.is(TokenKind::OpenBracket)) {
        const Token open = take();
        Frame list;
        list.kind = FrameKind::NodeList;
        list.line = open.line;
        list.slot = info.multiple ? nullptr : info.slot;
        frames_.push_back(list);
    } else if (next.is(TokenKind::Word)) {
        nodeStatement(take(), site);
    }
}

bool SceneScanner::skipTypedValue(const FieldInfo& info) {
    const Token& next = tok_.peek();
    if (next.is(TokenKind::OpenBracket)) {
        take();
        tok_.takeNonFinite();
        if (tok_.skipPlainList()) {
            lastEnd_ = tok_.lastEnd();
        }
        return tok_.takeNonFinite();
    }
    bool nonFinite = false;
    switch (info.kind) {
        case ValueKind::String:
            if (next.is(TokenKind::String) || (version_ == 1 && next.is(TokenKind::Word) &&
                                               !bodyField(frames_.back(), next.text))) {
                take();
            }
            break;
        case ValueKind::Word:
            if (next.is(TokenKind::Word)) {
                const bool group = next.text.starts_with("(") && !next.text.ends_with(")");
                take();
                while (group && tok_.peek().is(TokenKind::Word)) {
                    if (take().text.ends_with(")")) {
                        break;
                    }
                }
            }
            break;
        case ValueKind::Plain:
        case ValueKind::Node:
            while (tok_.peek().is(TokenKind::Word)) {
                const bool odd = isNonFiniteNumber(tok_.peek().text);
                if (!odd && !looksLikeValue(tok_.peek().text)) {
                    break;
                }
                nonFinite |= odd;
                take();
            }
            break;
    }
    return nonFinite;
}

void SceneScanner::skipUntypedValue() {
    const Token& next = tok_.peek();
    if (next.is(TokenKind::OpenBracket) || next.is(TokenKind::OpenBrace)) {
        skipRest(take());
    } else if (next.is(TokenKind::String)) {
        while (tok_.peek().is(TokenKind::String)) {
            take();
        }
    } else if (next.isWord("NULL")) {
        take();
    } else if (next.isWord("USE")) {
        take();
        if (tok_.peek().is(TokenKind::Word)) {
            take();
        }
    } else if (next.isWord("DEF")) {
        take();
        take();
        skipUntypedValue();
    } else if (next.is(TokenKind::Word) && looksLikeValue(next.text)) {
        while (tok_.peek().is(TokenKind::Word) && looksLikeValue(tok_.peek().text)) {
            take();
        }
    } else if (next.is(TokenKind::Word) && tok_.peekSecond().is(TokenKind::OpenBrace)) {
        take();
        skipUntypedValue();
    } else if (version_ == 1 && next.is(TokenKind::Word) && !bodyField(frames_.back(), next.text)) {
        take();
    }
}

void SceneScanner::unknownField(const Token& name) {
    if (tok_.peek().isWord("IS")) {
        take();
        if (tok_.peek().is(TokenKind::Word)) {
            take();
        }
    } else {
        skipUntypedValue();
    }
    warn(name.line, fillIn(kUnknownField, {name.text, frames_.back().typeName}));
    edits_.blank(name.begin, std::max(lastEnd_, name.end));
}

void SceneScanner::isMapping(const Token& name, const FieldInfo& info, std::size_t blankFrom) {
    const Token is = take();
    if (!tok_.peek().is(TokenKind::Word)) {
        return;
    }
    const Token target = take();
    ProtoDecl* proto = openProtos_.empty() ? nullptr : openProtos_.back();
    FieldInfo* outer = nullptr;
    if (proto != nullptr) {
        auto it = proto->fields.find(std::string(target.text));
        outer = it == proto->fields.end() ? nullptr : &it->second;
    }
    if (outer == nullptr) {
        warn(name.line, proto == nullptr ? std::string(kIsOutside)
                                         : fillIn(kIsUnknown, {target.text, proto->name}));
        edits_.blank(blankFrom, target.end);
        return;
    }
    if (info.slot != nullptr && outer->kind == ValueKind::Node && !outer->multiple) {
        outer->slot = info.slot;
    }
    fixIsBlanks(is);
}

void SceneScanner::fixIsBlanks(const Token& is) {
    if (is.begin > 0 && text_[is.begin - 1] == ',') {
        text_[is.begin - 1] = ' ';
    }
    if (is.end < text_.size() && text_[is.end] == ',') {
        text_[is.end] = ' ';
    }
    const bool before = is.begin > 0 && !isSpaceLike(text_[is.begin - 1]);
    const bool after = is.end < text_.size() && !isSpaceLike(text_[is.end]);
    if (before || after) {
        edits_.replace(is.begin, "IS", std::string(before ? " " : "") + "IS" + (after ? " " : ""));
    }
}

void SceneScanner::declaration(const Token& keyword, FieldSet& into, bool external,
                               ProtoDecl* owner) {
    if (!tok_.peek().is(TokenKind::Word) || !tok_.peekSecond().is(TokenKind::Word)) {
        return;
    }
    const Token typeTok = take();
    const Token name = take();
    const bool withValue = !external && (keyword.isWord("field") || keyword.isWord("exposedField"));
    FieldInfo info;
    if (!fieldInfoFromTypeName(typeTok.text, info)) {
        if (tok_.peek().isWord("IS")) {
            take();
            take();
        } else if (withValue) {
            skipUntypedValue();
        }
        warn(typeTok.line, fillIn(kUnknownFieldType, {typeTok.text}));
        edits_.blank(keyword.begin, std::max(lastEnd_, name.end));
        return;
    }
    into.insert_or_assign(std::string(name.text), info);
    if (tok_.peek().isWord("IS")) {
        isMapping(name, info, keyword.begin);
    } else if (withValue && info.kind == ValueKind::Node) {
        nodeFieldValue(info, NodeSite{keyword.begin, nullptr, std::string(name.text)});
    } else if (withValue) {
        skipTypedValue(info);
    }
    if (owner != nullptr) {
        owner->declared.push_back(DeclaredField{
            {std::string(keyword.text), std::string(typeTok.text), std::string(name.text)},
            keyword.begin,
            std::max(lastEnd_, name.end),
            name.begin});
    }
}

// ---- names ----

void SceneScanner::beginProto(const Token& keyword) {
    if (!tok_.peek().is(TokenKind::Word)) {
        return;
    }
    const Token name = take();
    if (!openProtos_.empty()) {
        openProtos_.back()->declaresNested = true;
    }
    if (!tok_.peek().is(TokenKind::OpenBracket)) {
        warn(keyword.line, fillIn(kMalformedProto, {name.text}));
        edits_.blank(keyword.begin, name.end);
        return;
    }
    const Token open = take();
    auto decl = std::make_unique<ProtoDecl>();
    decl->name = std::string(name.text);
    decl->external = keyword.isWord("EXTERNPROTO");
    decl->line = keyword.line;
    decl->begin = keyword.begin;
    decl->nameAt.push_back(name.begin);
    decl->topLevel = frames_.size() == 1;
    ProtoDecl* visible = findProto(name.text);
    if (decl->external && visible != nullptr && !visible->external && !visible->stub) {
        decl->shadowedByProto = true;
    } else {
        ProtoDecl*& slot = protoScopes_.back()[decl->name];
        if (slot != nullptr) {
            redeclared(*slot, *decl);
        }
        slot = decl.get();
    }
    Frame f;
    f.kind = FrameKind::Interface;
    f.line = open.line;
    f.proto = decl.get();
    frames_.push_back(f);
    defScopes_.emplace_back();
    protos_.push_back(std::move(decl));
}

void SceneScanner::redeclared(ProtoDecl& earlier, const ProtoDecl& later) {
    const std::string kind = earlier.external ? "EXTERNPROTO " : "PROTO ";
    if (earlier.instances == 0) {
        edits_.blank(earlier.begin, earlier.end);
        earlier.blanked = true;
        warn(earlier.line,
             fillIn(kRedeclaredSkipped, {kind + earlier.name, std::to_string(later.line)}));
        return;
    }
    const std::string renamed = earlier.name + "_" + std::to_string(++renames_);
    earlier.renamed = renamed;
    for (std::size_t at : earlier.nameAt) {
        edits_.replace(at, earlier.name, renamed);
    }
    warn(earlier.line,
         fillIn(kRedeclaredRenamed, {kind + earlier.name, std::to_string(later.line), renamed}));
}

void SceneScanner::consultExterns(ProtoDecl& proto) {
    proto.externOrdinal = externCount_++;
    if (!options_.externs) {
        return;
    }
    const ExternVerdict verdict = options_.externs(outlineOf(proto));
    proto.expansion = verdict.expansion;
    if (!verdict.warning.empty()) {
        warn(proto.line, verdict.warning);
    }
    const NodeTypeInfo* group = catalog_.find("Group", version_);
    applyExternVerdict(verdict, proto, text_, edits_, group ? group->type : SoType::badType());
}

void SceneScanner::finishProto(ProtoDecl& proto) {
    if (proto.shadowedByProto) {
        warn(proto.line, fillIn(kShadowedExtern, {proto.name}));
    } else if (proto.external && proto.urls.empty()) {
        warn(proto.line, fillIn(kExternWithoutUrl, {proto.name}));
        ProtoScope& scope = protoScopes_.back();
        if (auto it = scope.find(proto.name); it != scope.end() && it->second == &proto) {
            scope.erase(it);
        }
    } else {
        return;
    }
    edits_.blank(proto.begin, proto.end);
    proto.blanked = true;
}

ProtoDecl* SceneScanner::findProto(std::string_view name) {
    const std::string key(name);
    for (auto scope = protoScopes_.rbegin(); scope != protoScopes_.rend(); ++scope) {
        if (auto it = scope->find(key); it != scope->end()) {
            return it->second;
        }
    }
    return nullptr;
}

DefEntry* SceneScanner::findDef(std::string_view name) {
    auto& names = defScopes_.back().names;
    auto it = names.find(std::string(name));
    return it == names.end() ? nullptr : &it->second;
}

int SceneScanner::bindDef(const std::string& name, const FieldSet* fields, SoType type,
                          bool removed) {
    const int id = static_cast<int>(openDefs_.size());
    openDefs_.push_back(0);
    if (!name.empty()) {
        defScopes_.back().names[name] = DefEntry{id, fields, type, removed};
    }
    return id;
}

void SceneScanner::route(const Token& keyword) {
    if (!tok_.peek().is(TokenKind::Word) || !tok_.peekSecond().isWord("TO")) {
        return;
    }
    const Token from = take();
    take();
    if (!tok_.peek().is(TokenKind::Word)) {
        return;
    }
    const Token to = take();
    const std::size_t fromDot = from.text.find('.');
    const std::size_t toDot = to.text.find('.');
    if (fromDot == std::string_view::npos || toDot == std::string_view::npos) {
        return;
    }
    PendingRoute r;
    r.begin = keyword.begin;
    r.end = to.end;
    r.line = keyword.line;
    r.from = std::string(from.text.substr(0, fromDot));
    r.fromField = std::string(from.text.substr(fromDot + 1));
    r.to = std::string(to.text.substr(0, toDot));
    r.toField = std::string(to.text.substr(toDot + 1));
    defScopes_.back().routes.push_back(std::move(r));
}

void SceneScanner::finishDefScope() {
    for (const PendingRoute& r : defScopes_.back().routes) {
        checkRoute(r);
    }
}

void SceneScanner::checkRoute(const PendingRoute& r) {
    const std::pair<const std::string*, const std::string*> ends[] = {{&r.from, &r.fromField},
                                                                      {&r.to, &r.toField}};
    for (const auto& [node, field] : ends) {
        const DefEntry* e = findDef(*node);
        std::string why;
        if (e == nullptr) {
            why = fillIn(kRouteNode, {*node});
        } else if (e->removed) {
            why = fillIn(kRouteRemoved, {*node});
        } else if (e->fields != nullptr && findEventField(*e->fields, *field) == nullptr) {
            why = fillIn(kRouteField, {*node, *field});
        }
        if (!why.empty()) {
            warn(r.line, std::move(why));
            edits_.blank(r.begin, r.end);
            return;
        }
    }
}

}  // namespace vrml
