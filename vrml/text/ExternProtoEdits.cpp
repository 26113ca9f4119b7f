#include "vrml/text/ExternProtoEdits.h"

#include <Inventor/SbString.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/nodes/SoNode.h>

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

// The built-in node's own value of a field, as written in a file.
std::string builtInValue(SoNode* node, const std::string& field) {
    SoField* f = node->getField(SbName(field.c_str()));
    if (f == nullptr) {
        return {};
    }
    SbString value;
    f->get(value);
    return value.getString();
}

// A PROTO whose body is the built-in node, every field of the interface
// handed to the field of that name (those the node lacks are dropped); an
// EXTERNPROTO of the node's own name simply goes, and the name means the node.
void makeBuiltIn(ProtoDecl& proto, const std::string& text, TextEdits& edits,
                 const std::string& node) {
    const SoType type = SoType::fromName(SbName(("VRML" + node).c_str()));
    if (proto.name == node) {
        edits.blank(proto.begin, proto.end);
        proto.blanked = true;
        return;
    }
    auto* instance = static_cast<SoNode*>(type.createInstance());
    instance->ref();
    std::string body = "{ " + node + " { ";
    std::vector<std::string> lacking;
    for (const DeclaredField& d : proto.declared) {
        if (instance->getField(SbName(d.field.name.c_str())) == nullptr) {
            lacking.push_back(d.field.name);
            continue;
        }
        if (takesValue(d.field)) {
            edits.replace(d.nameAt, d.field.name,
                          d.field.name + " " + builtInValue(instance, d.field.name));
        }
        body += d.field.name + " IS " + d.field.name + " ";
    }
    instance->unref();
    dropFields(lacking, proto, edits);
    body += "} }";
    edits.replace(proto.begin, kExternKeyword, kProtoKeyword);
    replaceUrls(proto, text, edits, body);
    proto.external = false;
    proto.urls.clear();
    proto.firstType = type;
    proto.firstSeen = true;
}

}  // namespace

std::optional<std::string> builtInNodeNamed(const std::string& url) {
    constexpr std::string_view kPrefix = "urn:web3d:vrml97:node:";
    if (url.rfind(kPrefix, 0) != 0) {
        return std::nullopt;
    }
    const std::string name = url.substr(kPrefix.size());
    const SoType type = SoType::fromName(SbName(("VRML" + name).c_str()));
    if (name.empty() || type.isBad() || !type.isDerivedFrom(SoNode::getClassTypeId()) ||
        !type.canCreateInstance()) {
        return std::nullopt;
    }
    return name;
}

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
        case ExternVerdict::Kind::BuiltIn:
            makeBuiltIn(proto, text, edits, verdict.url);
            break;
    }
}

}  // namespace vrml
