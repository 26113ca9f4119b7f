#include "vrml/text/ExternProtoEdits.h"

#include <algorithm>
#include <map>

#include "vrml/text/TextFormat.h"
#include "vrml/text/VrmlStrings.h"

namespace vrml {
namespace {

constexpr const char* kExternKeyword = "EXTERNPROTO";
constexpr const char* kProtoKeyword = "PROTO";
constexpr const char* kStubBody = "{ Group { } }";

// with, followed by as many line ends as the text it replaces had, so that
// line numbers stay right.
std::string keepingLines(std::string_view replaced, std::string with) {
    with.append(static_cast<std::size_t>(std::count(replaced.begin(), replaced.end(), '\n')), '\n');
    return with;
}

bool takesValue(const InterfaceField& f) {
    return f.access == "field" || f.access == "exposedField";
}

void replaceUrls(ProtoDecl& proto, const std::string& text, TextEdits& edits, std::string with) {
    const std::string_view old =
        std::string_view(text).substr(proto.urlsAt, proto.end - proto.urlsAt);
    edits.replace(proto.urlsAt, old, keepingLines(old, std::move(with)));
}

void dropFields(const std::vector<std::string>& names, ProtoDecl& proto, TextEdits& edits) {
    for (const std::string& name : names) {
        auto it = std::find_if(proto.declared.begin(), proto.declared.end(),
                               [&](const DeclaredField& d) { return d.field.name == name; });
        if (it == proto.declared.end()) {
            continue;
        }
        edits.blank(it->begin, it->end);
        proto.fields.erase(name);
        proto.declared.erase(it);
    }
}

void makeStub(ProtoDecl& proto, const std::string& text, TextEdits& edits, SoType groupType) {
    edits.replace(proto.begin, kExternKeyword, kProtoKeyword);
    for (const DeclaredField& d : proto.declared) {
        if (takesValue(d.field)) {
            edits.replace(d.nameAt, d.field.name,
                          d.field.name + " " + defaultFieldValue(d.field.type));
        }
    }
    replaceUrls(proto, text, edits, kStubBody);
    proto.external = false;
    proto.stub = true;
    proto.urls.clear();
    proto.firstType = groupType;
    proto.firstSeen = true;
}

}  // namespace

std::string defaultFieldValue(const std::string& type) {
    static const std::map<std::string, std::string, std::less<>> kValues = {
        {"SFBool", "FALSE"}, {"SFColor", "0 0 0"}, {"SFFloat", "0"},          {"SFImage", "0 0 0"},
        {"SFInt32", "0"},    {"SFNode", "NULL"},   {"SFRotation", "0 0 1 0"}, {"SFString", "\"\""},
        {"SFTime", "0"},     {"SFVec2f", "0 0"},   {"SFVec3f", "0 0 0"},
    };
    const auto it = kValues.find(type);
    return it == kValues.end() ? "[ ]" : it->second;
}

ProtoOutline outlineOf(const ProtoDecl& proto) {
    ProtoOutline out;
    out.name = proto.renamed.empty() ? proto.name : proto.renamed;
    out.external = proto.external;
    out.topLevel = proto.topLevel;
    out.externOrdinal = proto.externOrdinal;
    out.urls = proto.urls;
    out.expansion = proto.expansion;
    for (const DeclaredField& d : proto.declared) {
        out.fields.push_back(d.field);
    }
    return out;
}

void applyExternVerdict(const ExternVerdict& verdict, ProtoDecl& proto, const std::string& text,
                        TextEdits& edits, SoType groupType) {
    switch (verdict.kind) {
        case ExternVerdict::Kind::Keep:
            dropFields(verdict.dropFields, proto, edits);
            break;
        case ExternVerdict::Kind::Relink:
            replaceUrls(proto, text, edits, quoteVrml(verdict.url));
            proto.urls = {verdict.url};
            dropFields(verdict.dropFields, proto, edits);
            break;
        case ExternVerdict::Kind::Stub:
            makeStub(proto, text, edits, groupType);
            break;
    }
}

}  // namespace vrml
