#include "vrml/Vrml97Writer.h"

#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoNode.h>

#include "vrml/EngineText.h"
#include "vrml/EngineTextFixes.h"
#include "vrml/SavedUrls.h"
#include "vrml/Vrml97Nodes.h"

namespace vrml {
namespace {

constexpr const char* kNoVrml97Form = "a node of type %s has no VRML97 form";
constexpr int kIndent = 2;

std::string indent(int depth) {
    return std::string(static_cast<std::size_t>(depth * kIndent), ' ');
}

bool isProto(const SoNode* node) {
    return node->isOfType(SoProto::getClassTypeId());
}

bool isScriptOwnField(const std::string& name) {
    return name == "url" || name == "directOutput" || name == "mustEvaluate";
}

bool hasNodes(SoField* field) {
    if (field->isOfType(SoSFNode::getClassTypeId())) {
        return static_cast<SoSFNode*>(field)->getValue() != nullptr;
    }
    return static_cast<SoMFNode*>(field)->getNum() > 0;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    const auto end = text.find_last_not_of(" \t\r\n,");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

std::string noFormError(SoNode* node) {
    std::string text = kNoVrml97Form;
    text.replace(text.find("%s"), 2, node->getTypeId().getName().getString());
    return text;
}

const char* declarationKind(int fieldType) {
    switch (fieldType) {
        case SoField::EVENTIN_FIELD:
            return "eventIn";
        case SoField::EVENTOUT_FIELD:
            return "eventOut";
        case SoField::EXPOSED_FIELD:
            return "exposedField";
        default:
            return "field";
    }
}

}  // namespace

bool Vrml97Writer::write(const std::vector<SoNode*>& topLevel, std::string& out,
                         std::string& error) {
    for (SoNode* n : topLevel) {
        if (!isProto(n) && !count(n)) {
            error = error_;
            return false;
        }
    }
    for (SoNode* n : order_) {
        names_.reserve(sceneNameOf(n));
    }
    findRoutes();
    for (SoNode* n : topLevel) {
        if (isProto(n)) {
            declare(static_cast<SoProto*>(n), out);
        } else {
            statement(n, out);
        }
    }
    routes(out);
    return true;
}

// How often the file refers to each node, and whether all have a VRML97 form.
bool Vrml97Writer::count(SoNode* node) {
    if (isProto(node) || ++refs_[node] > 1) {
        return true;
    }
    if (vrml97TypeOf(node).empty()) {
        error_ = noFormError(node);
        return false;
    }
    order_.push_back(node);
    bool ok = true;
    forEachWrittenChild(node, [&](SoNode* child) { ok = ok && count(child); });
    return ok;
}

void Vrml97Writer::findRoutes() {
    std::vector<SoFieldContainer*> sources;
    for (SoNode* n : order_) {
        sources.push_back(writtenFieldsOf(n));
    }
    const RouteEnd end = [this](SoFieldContainer* c) -> SoNode* {
        SoNode* node = nullptr;
        if (c->isOfType(SoProtoInstance::getClassTypeId())) {
            node = static_cast<SoProtoInstance*>(c)->getRootNode();
        } else if (c->isOfType(SoNode::getClassTypeId())) {
            node = static_cast<SoNode*>(c);
            if (protoInstanceOf(node) != nullptr) {
                return nullptr;  // the inside of an instance
            }
        }
        return node != nullptr && refs_.count(node) != 0 ? node : nullptr;
    };
    routes_ = sceneRoutes(sources, end);
    for (const SceneRoute& r : routes_) {
        routed_.insert(r.from);
        routed_.insert(r.to);
    }
}

void Vrml97Writer::statement(SoNode* n, std::string& out) {
    std::string text;
    node(n, 0, text);
    std::vector<SoProto*> needed;
    needed.swap(needed_);
    for (SoProto* proto : needed) {
        declare(proto, out);
    }
    out += text;
    out += "\n";
}

// The engine writes the declaration; it then needs valid names, URLs for
// the new place and the ROUTEs of its body.
void Vrml97Writer::declare(SoProto* proto, std::string& out) {
    const std::string name = proto->getProtoName().getString();
    if (!declared_.insert(name).second) {
        return;  // the engine, too, keeps the first of two
    }
    const ProtoFacts& facts = facts_.of(proto);
    const std::string text = trimmed(engineText(proto, kVrml97Header));
    const bool external = text.rfind("EXTERNPROTO", 0) == 0;
    EngineTextFixOptions options;
    options.urls = &urls_;
    options.isUrl = [this](const std::string& type, const std::string& field) {
        return isUrl(type, field);
    };
    if (!external) {
        for (SoProto* used : facts.uses) {
            declare(used, out);
        }
        options.bodyRoutes = facts.bodyRoutes;
    }
    out += trimmed(fixEngineText(text, options));
    out += "\n";
}

void Vrml97Writer::node(SoNode* n, int depth, std::string& out) {
    if (written_.count(n) != 0) {
        use(n, out);
        return;
    }
    header(n, out);
    out += vrml97TypeOf(n) + " {\n";
    body(n, depth + 1, out);
    out += indent(depth) + "}";
}

void Vrml97Writer::header(SoNode* n, std::string& out) {
    if (SoProtoInstance* instance = protoInstanceOf(n)) {
        if (declared_.count(instance->getProtoName().getString()) == 0) {
            needed_.push_back(instance->getProtoDefinition());
        }
    }
    const std::string name = sceneNameOf(n);
    const bool referred = refs_[n] > 1 || routed_.count(n) != 0;
    if (name.empty() && !referred) {
        written_[n] = {};
        return;
    }
    const std::string def = names_.claim(name);
    written_[n] = def;
    remaining_[n] = refs_[n] - 1;
    if (!referred) {
        names_.release(def);
    }
    out += "DEF " + def + " ";
}

void Vrml97Writer::use(SoNode* n, std::string& out) {
    const std::string& def = written_[n];
    out += "USE " + def;
    if (--remaining_[n] == 0 && routed_.count(n) == 0) {
        names_.release(def);
    }
}

void Vrml97Writer::body(SoNode* n, int depth, std::string& out) {
    const std::string type = vrml97TypeOf(n);
    const std::set<std::string>* protoUrls = instanceUrls(n);
    const bool script = n->isOfType(SoVRMLScript::getClassTypeId());
    SoFieldContainer* container = writtenFieldsOf(n);
    const SoFieldData* data = container->getFieldData();
    for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
        SoField* field = data->getField(container, i);
        const std::string name = data->getFieldName(i).getString();
        if (script && !isScriptOwnField(name)) {
            scriptDeclaration(field, name, depth, out);
            continue;
        }
        if (!isBodyField(field, data->getFieldName(i))) {
            continue;
        }
        const bool skip =
            isNodeField(field) ? field->isDefault() && !hasNodes(field) : field->isDefault();
        if (skip) {
            continue;
        }
        const bool url =
            protoUrls != nullptr ? protoUrls->count(name) != 0 : isUrlField(type, name);
        out += indent(depth) + name + " ";
        value(field, url, depth, out);
        out += "\n";
    }
}

// A Script's own interface: every field is declared, events without a value.
void Vrml97Writer::scriptDeclaration(SoField* field, const std::string& name, int depth,
                                     std::string& out) {
    const int kind = field->getFieldType();
    out += indent(depth) + declarationKind(kind) + " " + field->getTypeId().getName().getString() +
           " " + name;
    if (kind != SoField::EVENTIN_FIELD && kind != SoField::EVENTOUT_FIELD) {
        out += " ";
        value(field, false, depth, out);
    }
    out += "\n";
}

void Vrml97Writer::value(SoField* field, bool url, int depth, std::string& out) {
    if (field->isOfType(SoSFNode::getClassTypeId())) {
        SoNode* child = static_cast<SoSFNode*>(field)->getValue();
        if (child == nullptr) {
            out += "NULL";
        } else {
            node(child, depth, out);
        }
    } else if (field->isOfType(SoMFNode::getClassTypeId())) {
        nodeList(field, depth, out);
    } else if (url && field->isOfType(SoMFString::getClassTypeId())) {
        urlList(*static_cast<SoMFString*>(field), out);
    } else {
        SbString text;
        field->get(text);
        out += text.getString();
    }
}

void Vrml97Writer::nodeList(SoField* field, int depth, std::string& out) {
    auto* list = static_cast<SoMFNode*>(field);
    out += "[\n";
    for (int i = 0; i < list->getNum(); ++i) {
        SoNode* child = (*list)[i];
        if (child == nullptr) {
            continue;
        }
        if (isProto(child)) {
            needed_.push_back(static_cast<SoProto*>(child));  // declared at the top level
            continue;
        }
        out += indent(depth + 1);
        node(child, depth + 1, out);
        out += "\n";
    }
    out += indent(depth) + "]";
}

void Vrml97Writer::urlList(const SoMFString& urls, std::string& out) const {
    out += "[ ";
    for (int i = 0; i < urls.getNum(); ++i) {
        out += (i > 0 ? ", " : "") + quote(urls_.rewrite(urls[i].getString()));
    }
    out += " ]";
}

void Vrml97Writer::routes(std::string& out) const {
    for (const SceneRoute& r : routes_) {
        out += "ROUTE " + written_.at(r.from) + "." + r.fromField + " TO " + written_.at(r.to) +
               "." + r.toField + "\n";
    }
}

bool Vrml97Writer::isUrl(const std::string& type, const std::string& field) const {
    if (const std::set<std::string>* fields = facts_.urlFields(type)) {
        return fields->count(field) != 0;
    }
    return isUrlField(type, field);
}

const std::set<std::string>* Vrml97Writer::instanceUrls(SoNode* n) {
    SoProtoInstance* instance = protoInstanceOf(n);
    return instance == nullptr ? nullptr : &facts_.of(instance->getProtoDefinition()).urlFields;
}

}  // namespace vrml
