// The scene scanner's field values: typed and untyped values, URLs rebased,
// IS mappings and interface declarations.
#include "vrml/text/SceneScanner.h"

#include <algorithm>

#include "vrml/text/TextFormat.h"
#include "vrml/text/VrmlStrings.h"

namespace vrml {
namespace {

constexpr const char* kUnknownField = "unknown field %s of %s skipped";
constexpr const char* kIsOutside = "IS outside a PROTO skipped";
constexpr const char* kIsUnknown = "IS names unknown field %s of PROTO %s; skipped";
constexpr const char* kUnknownFieldType = "unknown field type %s skipped";
constexpr const char* kGivenAgain = "field %s of %s given again; the earlier value skipped";
constexpr const char* kNotFinite = "%s of %s is not a finite number; its default is used";
constexpr const char* kNoValue = "field %s of %s has no value; skipped";
constexpr std::string_view kFaceSetType = "IndexedFaceSet";
constexpr std::string_view kCoordinateType = "Coordinate";
constexpr std::string_view kCoordField = "coord";
constexpr std::string_view kIndexField = "coordIndex";
constexpr std::string_view kPointField = "point";

bool looksLikeValue(std::string_view w) {
    const char c = w.empty() ? ' ' : w[0];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || w == "TRUE" ||
           w == "FALSE";
}

bool isSpaceLike(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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

}  // namespace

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
    } else if (lacksStringValue(info)) {
        // The engine would read the brace or bracket that follows as the
        // string, and see the rest of the scene in another shape.
        warn(name.line, fillIn(kNoValue, {name.text, frames_.back().typeName}));
        edits_.blank(name.begin, name.end);
    } else if (info.kind == ValueKind::Node) {
        nodeFieldValue(info, NodeSite{name.begin, info.slot, std::string(name.text)});
    } else if (options_.rebaseUrl && holdsUrls(frames_.back().typeName, name.text)) {
        rebaseUrls();
    } else if (const std::size_t open = tok_.peek().begin;
               skipTypedValue(info) && info.kind == ValueKind::Plain) {
        warn(name.line, fillIn(kNotFinite, {name.text, frames_.back().typeName}));
        edits_.blank(name.begin, lastEnd_);
    } else {
        noteNumberList(name, open);
    }
}

// Where the face sets and their lists are, for NumberListFinder.
void SceneScanner::noteFaceSet(Frame& f, const Token& typeTok, const ResolvedType& r,
                               const NodeSite& site) {
    if (!lists_.enabled() || r.proto != nullptr) {
        return;
    }
    if (typeTok.text == kFaceSetType) {
        f.faceSet = lists_.openFaceSet(typeTok.begin);
    } else if (typeTok.text == kCoordinateType && site.field == kCoordField &&
               frames_.back().faceSet >= 0) {
        f.coordOf = frames_.back().faceSet;
    }
}

void SceneScanner::noteNumberList(const Token& name, std::size_t open) {
    const Frame& f = frames_.back();
    if (!lists_.enabled() || lastEnd_ <= open + 1 || text_[open] != '[') {
        return;
    }
    if (f.faceSet >= 0 && name.text == kIndexField) {
        lists_.listSeen(f.faceSet, NumberListFinder::List::CoordIndex, open, lastEnd_ - 1);
    } else if (f.coordOf >= 0 && name.text == kPointField) {
        lists_.listSeen(f.coordOf, NumberListFinder::List::Points, open, lastEnd_ - 1);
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

bool SceneScanner::lacksStringValue(const FieldInfo& info) {
    const Token& next = tok_.peek();
    return version_ != 1 && info.kind == ValueKind::String && !next.is(TokenKind::String) &&
           !next.is(TokenKind::OpenBracket) && !next.is(TokenKind::Word);
}

void SceneScanner::rebaseUrls() {
    const bool list = tok_.peek().is(TokenKind::OpenBracket);
    if (list) {
        take();
    }
    // The engine takes a lone word for a string, as if it were quoted.
    const bool word = !list && version_ != 1 && tok_.peek().is(TokenKind::Word);
    while (tok_.peek().is(TokenKind::String) || (word && tok_.peek().is(TokenKind::Word))) {
        const Token s = take();
        const std::string url = s.is(TokenKind::String) ? unquoteVrml(s.text) : std::string(s.text);
        const std::string rebased = options_.rebaseUrl(url);
        if (rebased != url) {
            edits_.replace(s.begin, s.text, quoteVrml(rebased));
        }
        if (word) {
            break;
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
            // The engine takes a lone word for a string, as if it were quoted.
            if (next.is(TokenKind::String) ||
                (next.is(TokenKind::Word) &&
                 (version_ != 1 || !bodyField(frames_.back(), next.text)))) {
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

}  // namespace vrml
