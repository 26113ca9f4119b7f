// The scene scanner's names: PROTO and EXTERNPROTO declarations, DEF names
// and ROUTEs.
#include "vrml/text/SceneScanner.h"

#include "vrml/text/ExternProtoEdits.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kMalformedProto = "malformed PROTO %s skipped";
constexpr const char* kRedeclaredRenamed =
    "%s declared again on line %s; the earlier one renamed %s";
constexpr const char* kRedeclaredSkipped = "%s declared again on line %s; the earlier one skipped";
constexpr const char* kShadowedExtern = "EXTERNPROTO %s skipped: a PROTO of this file declares it";
constexpr const char* kExternWithoutUrl = "EXTERNPROTO %s without a URL skipped";
constexpr const char* kRouteNode = "ROUTE from or to unknown node %s skipped";
constexpr const char* kRouteRemoved = "ROUTE from or to skipped node %s skipped";
constexpr const char* kRouteField = "ROUTE names unknown field %s.%s; skipped";

}  // namespace

// ---- names ----

void SceneScanner::beginProto(const Token& keyword) {
    if (!tok_.peek().is(TokenKind::Word)) {
        return;
    }
    const Token name = take();
    if (name.text == "IndexedFaceSet" || name.text == "Coordinate") {
        lists_.disable();  // the engine's face sets and this PROTO's could not be told apart
    }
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
