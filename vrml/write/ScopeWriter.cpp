#include "vrml/write/ScopeWriter.h"

#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/engines/SoNodeEngine.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFRotation.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/lists/SoEngineOutputList.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoNode.h>

#include <algorithm>

#include "vrml/scene/BrowserNormal.h"
#include "vrml/text/VrmlStrings.h"
#include "vrml/write/ProtoDeclarations.h"
#include "vrml/write/RotationText.h"
#include "vrml/write/SavedUrls.h"
#include "vrml/write/Vrml97Nodes.h"

namespace vrml {
namespace {

constexpr const char* kNoVrml97Form = "a node of type %s has no VRML97 form";
constexpr int kIndent = 2;
constexpr int kDeepestIndent = 32;  // deeper nesting is not indented further

std::string indent(int depth) {
    return std::string(static_cast<std::size_t>(std::min(depth, kDeepestIndent) * kIndent), ' ');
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

std::string noFormError(SoNode* node) {
    std::string text = kNoVrml97Form;
    text.replace(text.find("%s"), 2, node->getTypeId().getName().getString());
    return text;
}

}  // namespace

// --- what the scope sees ---------------------------------------------------

// Nodes of a PROTO body are the inside of the instance read; the nodes that
// stand for other instances are those instances.
SoProtoInstance* ScopeWriter::instanceOf(SoNode* node) const {
    SoProtoInstance* instance = protoInstanceOf(node);
    return instance == interface_ ? nullptr : instance;
}

SoFieldContainer* ScopeWriter::fieldsOf(SoNode* node) const {
    SoProtoInstance* instance = instanceOf(node);
    return instance != nullptr ? static_cast<SoFieldContainer*>(instance) : node;
}

std::string ScopeWriter::nameOf(SoNode* node) const {
    SoProtoInstance* instance = instanceOf(node);
    return (instance != nullptr ? instance->getName() : node->getName()).getString();
}

std::string ScopeWriter::typeOf(SoNode* node) const {
    if (SoProtoInstance* instance = instanceOf(node)) {
        return protos_.writtenProtoOf(instance->getProtoDefinition())->getProtoName().getString();
    }
    return vrml97TypeName(node);
}

// The interface field a field of the body is IS, either way round.
std::string ScopeWriter::isNameOf(SoField* field) const {
    if (interface_ == nullptr) {
        return {};
    }
    SoFieldList linked;
    field->getConnections(linked);         // masters
    field->getForwardConnections(linked);  // and slaves
    for (int i = 0; i < linked.getLength(); ++i) {
        SbName name;
        if (linked[i]->getContainer() == interface_ && interface_->getFieldName(linked[i], name)) {
            return name.getString();
        }
    }
    return {};
}

void ScopeWriter::forEachChild(SoNode* node, const std::function<void(SoNode*)>& visit) const {
    SoFieldContainer* fields = fieldsOf(node);
    const SoFieldData* data = fields->getFieldData();
    for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
        SoField* field = data->getField(fields, i);
        if (isNodeField(field) && isBodyField(field, data->getFieldName(i)) &&
            isNameOf(field).empty() && !holdsBrowserNode(field)) {
            forEachNodeIn(field, visit);
        }
    }
}

// --- counting and ROUTEs ------------------------------------------------------

bool ScopeWriter::count(SoNode* node) {
    if (isProto(node) || ++refs_[node] > 1) {
        return true;
    }
    if (typeOf(node).empty()) {
        error_ = noFormError(node);
        return false;
    }
    order_.push_back(node);
    bool ok = true;
    forEachChild(node, [&](SoNode* child) { ok = ok && count(child); });
    return ok;
}

bool ScopeWriter::countValues(SoField* field) {
    bool ok = true;
    forEachNodeIn(field, [&](SoNode* child) { ok = ok && count(child); });
    return ok;
}

SoNode* ScopeWriter::routeEnd(SoFieldContainer* c) const {
    if (c == interface_) {
        return nullptr;  // IS, not ROUTE
    }
    SoNode* node = nullptr;
    if (c->isOfType(SoProtoInstance::getClassTypeId())) {
        node = static_cast<SoProtoInstance*>(c)->getRootNode();
        if (node != nullptr && instanceOf(node) != c) {
            return nullptr;
        }
    } else if (c->isOfType(SoNode::getClassTypeId())) {
        node = static_cast<SoNode*>(c);
        if (instanceOf(node) != nullptr) {
            return nullptr;  // the inside of an instance
        }
    }
    return node != nullptr && refs_.count(node) != 0 ? node : nullptr;
}

void ScopeWriter::findRoutes() {
    std::vector<SoFieldContainer*> sources;
    for (SoNode* n : order_) {
        sources.push_back(fieldsOf(n));
    }
    routes_ = sceneRoutes(sources, [this](SoFieldContainer* c) { return routeEnd(c); });
    for (const SceneRoute& r : routes_) {
        routed_.insert(r.from);
        routed_.insert(r.to);
    }
}

void ScopeWriter::routes(std::string& out) const {
    for (const SceneRoute& r : routes_) {
        out += indent(depth_) + "ROUTE " + written_.at(r.from) + "." + r.fromField + " TO " +
               written_.at(r.to) + "." + r.toField + "\n";
    }
}

// --- statements -------------------------------------------------------------

void ScopeWriter::statement(SoNode* n, std::string& declarations, std::string& text) {
    std::string statement = indent(depth_);
    node(n, depth_, statement);
    declareNeeded(declarations);
    text += statement + "\n";
}

void ScopeWriter::interfaceValue(SoField* field, bool url, std::string& declarations,
                                 std::string& text) {
    std::string value;
    this->value(field, url, depth_, value);
    declareNeeded(declarations);
    text += value;
}

void ScopeWriter::declareNeeded(std::string& declarations) {
    std::vector<SoProto*> needed;
    needed.swap(needed_);
    for (SoProto* proto : needed) {
        protos_.declare(proto, declarations);
    }
}

void ScopeWriter::node(SoNode* n, int depth, std::string& out) {
    if (written_.count(n) != 0) {
        use(n, out);
        return;
    }
    header(n, out);
    out += typeOf(n) + " {\n";
    body(n, depth + 1, out);
    outputsIs(n, depth + 1, out);
    out += indent(depth) + "}";
}

void ScopeWriter::header(SoNode* n, std::string& out) {
    if (SoProtoInstance* instance = instanceOf(n)) {
        SoProto* proto = protos_.writtenProtoOf(instance->getProtoDefinition());
        if (!protos_.isDeclared(proto)) {
            needed_.push_back(proto);
        }
    }
    const std::string name = nameOf(n);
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

void ScopeWriter::use(SoNode* n, std::string& out) {
    const std::string& def = written_[n];
    out += "USE " + def;
    if (--remaining_[n] == 0 && routed_.count(n) == 0) {
        names_.release(def);
    }
}

void ScopeWriter::body(SoNode* n, int depth, std::string& out) {
    SoProtoInstance* instance = instanceOf(n);
    const std::string type = typeOf(n);
    const std::set<std::string>* protoUrls = nullptr;
    const std::set<std::string>* interface = nullptr;  // of the EXTERNPROTO it is written as
    if (instance != nullptr) {
        SoProto* definition = instance->getProtoDefinition();
        SoProto* writtenAs = protos_.writtenProtoOf(definition);
        protoUrls = &protos_.factsOf(definition).urlFields;
        if (writtenAs != definition) {
            interface = &protos_.factsOf(writtenAs).interface;
        }
    }
    const bool script = instance == nullptr && n->isOfType(SoVRMLScript::getClassTypeId());
    SoFieldContainer* container = fieldsOf(n);
    const SoFieldData* data = container->getFieldData();
    for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
        SoField* field = data->getField(container, i);
        const SbName& fieldName = data->getFieldName(i);
        const std::string name = fieldName.getString();
        if (script && !isScriptOwnField(name)) {
            scriptDeclaration(field, name, depth, out);
            continue;
        }
        if (isEngineOnlyField(fieldName) || holdsBrowserNode(field) ||
            (interface != nullptr && interface->count(interfaceEntry(field, name)) == 0)) {
            continue;
        }
        if (const std::string is = isNameOf(field); !is.empty()) {
            out += indent(depth) + name + " IS " + is + "\n";
            continue;
        }
        const bool unset = isNodeField(field) ? !hasNodes(field) : field->isDefault();
        if (isEventField(field) || unset) {
            continue;
        }
        const bool url =
            protoUrls != nullptr ? protoUrls->count(name) != 0 : isUrlField(type, name);
        out += indent(depth) + name + " ";
        value(field, url, depth, out);
        out += "\n";
    }
}

// Event outputs of a node in a PROTO body that an interface eventOut is.
void ScopeWriter::outputsIs(SoNode* n, int depth, std::string& out) {
    if (interface_ == nullptr || instanceOf(n) != nullptr ||
        !n->isOfType(SoNodeEngine::getClassTypeId())) {
        return;
    }
    auto* engine = static_cast<SoNodeEngine*>(n);
    SoEngineOutputList outputs;
    engine->getOutputs(outputs);
    for (int i = 0; i < outputs.getLength(); ++i) {
        SoFieldList slaves;
        outputs[i]->getForwardConnections(slaves);
        for (int k = 0; k < slaves.getLength(); ++k) {
            SbName output, is;
            if (slaves[k]->getContainer() == interface_ &&
                engine->getOutputName(outputs[i], output) &&
                interface_->getFieldName(slaves[k], is)) {
                out += indent(depth) + output.getString() + " IS " + is.getString() + "\n";
                break;
            }
        }
    }
}

// A Script's own interface: every field declared, events without a value.
void ScopeWriter::scriptDeclaration(SoField* field, const std::string& name, int depth,
                                    std::string& out) {
    const int kind = field->getFieldType();
    out += indent(depth) + fieldKindKeyword(kind) + " " + field->getTypeId().getName().getString() +
           " " + name;
    if (const std::string is = isNameOf(field); !is.empty()) {
        out += " IS " + is;
    } else if (!isEventField(field)) {
        out += " ";
        value(field, false, depth, out);
    }
    out += "\n";
}

// --- values -----------------------------------------------------------------

void ScopeWriter::value(SoField* field, bool url, int depth, std::string& out) {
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
    } else if (field->isOfType(SoSFRotation::getClassTypeId())) {
        out += rotationText(static_cast<SoSFRotation*>(field)->getValue());
    } else if (field->isOfType(SoMFRotation::getClassTypeId())) {
        rotationList(*static_cast<SoMFRotation*>(field), depth, out);
    } else {
        SbString text;
        field->get(text);
        out += text.getString();
    }
}

void ScopeWriter::nodeList(SoField* field, int depth, std::string& out) {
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

void ScopeWriter::urlList(const SoMFString& urls, std::string& out) const {
    out += "[ ";
    for (int i = 0; i < urls.getNum(); ++i) {
        out += (i > 0 ? ", " : "") + quoteVrml(protos_.urls().rewrite(urls[i].getString()));
    }
    out += " ]";
}

void ScopeWriter::rotationList(const SoMFRotation& rotations, int depth, std::string& out) const {
    out += "[";
    for (int i = 0; i < rotations.getNum(); ++i) {
        out += (i > 0 ? ",\n" + indent(depth + 1) : " ") + rotationText(rotations[i]);
    }
    out += " ]";
}

}  // namespace vrml
