#include "vrml/script/NodeObjects.h"

#include <Inventor/engines/SoNodeEngine.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoNode.h>
#include <duktape.h>

#include <memory>

#include "vrml/scene/ReplacedTypes.h"
#include "vrml/script/ChildrenEvents.h"
#include "vrml/script/FieldValues.h"
#include "vrml/script/RunningScript.h"

namespace vrml {
namespace {

constexpr const char* kSetPrefix = "set_";
constexpr const char* kChangedSuffix = "_changed";

SoField* namedField(SoNode* node, const std::string& name) {
    // A PROTO's instance answers for its interface.
    if (SoProtoInstance* proto = SoProtoInstance::findProtoInstance(node)) {
        if (SoField* f = proto->getField(SbName(name.c_str()))) {
            return f;
        }
    }
    return node->getField(SbName(name.c_str()));
}

std::string vrmlTypeName(const SoNode* node) {
    if (SoProtoInstance* proto = SoProtoInstance::findProtoInstance(node)) {
        if (SoProto* def = proto->getProtoDefinition()) {
            return def->getProtoName().getString();
        }
    }
    std::string name = engineTypeOf(node).getName().getString();
    return name.rfind("VRML", 0) == 0 ? name.substr(4) : name;
}

// [ target key ] -> the node and the key.
SoNode* targetNode(duk_context* ctx) {
    SoNode* node = nodeOf(ctx, 0);
    if (node == nullptr) {
        throwError(ctx, DUK_ERR_TYPE_ERROR, "the node is gone");
    }
    return node;
}

// An SF value of a node's field that writes itself back when changed.
// [ ... value ] -> [ ... bound value ]
void bindToField(duk_context* ctx, int target, const char* key) {
    pushClass(ctx, "bindValue");
    duk_insert(ctx, -2);
    duk_dup(ctx, target);
    duk_push_string(ctx, key);
    duk_call(ctx, 3);
}

bool isBindable(const SoField& field) {
    const std::string type = fieldTypeName(field);
    return type == "SFVec2f" || type == "SFVec3f" || type == "SFColor" || type == "SFRotation";
}

duk_ret_t nodeGet(duk_context* ctx) {
    SoNode* node = targetNode(ctx);
    const std::string key = duk_safe_to_string(ctx, 1);
    SoField* field = findNodeField(node, key);
    if (field == nullptr || field->getFieldType() == SoField::EVENTIN_FIELD) {
        return 0;
    }
    pushFieldValue(ctx, *field);
    if (isBindable(*field) && field->getFieldType() == SoField::EXPOSED_FIELD) {
        bindToField(ctx, 0, key.c_str());
    }
    return 1;
}

duk_ret_t nodeSet(duk_context* ctx) {
    SoNode* node = targetNode(ctx);
    const std::string key = duk_safe_to_string(ctx, 1);
    SoField* field = findNodeField(node, key);
    if (field == nullptr) {
        return throwError(ctx, DUK_ERR_TYPE_ERROR, "%s has no field %s", vrmlTypeName(node).c_str(),
                          key.c_str());
    }
    const SoField::FieldType kind = static_cast<SoField::FieldType>(field->getFieldType());
    if (kind != SoField::EXPOSED_FIELD && kind != SoField::EVENTIN_FIELD) {
        return throwError(ctx, DUK_ERR_TYPE_ERROR, "%s %s cannot be written",
                          vrmlTypeName(node).c_str(), key.c_str());
    }
    std::unique_ptr<SoField> value(static_cast<SoField*>(field->getTypeId().createInstance()));
    std::string why;
    if (!readFieldValue(ctx, 2, *value, why)) {
        return throwError(ctx, DUK_ERR_TYPE_ERROR, "%s %s: %s", vrmlTypeName(node).c_str(),
                          key.c_str(), why.c_str());
    }
    if (RunningScript* script = RunningScript::of(ctx)) {
        script->noteDirectWrite();
    }
    if (!sendChildrenEvent(node, *field, *value)) {
        field->copyFrom(*value);
    }
    return 0;
}

duk_ret_t nodeHas(duk_context* ctx) {
    SoNode* node = targetNode(ctx);
    duk_push_boolean(ctx, findNodeField(node, duk_safe_to_string(ctx, 1)) != nullptr);
    return 1;
}

duk_ret_t nodeFromText(duk_context* ctx) {
    RunningScript* script = RunningScript::of(ctx);
    if (script == nullptr) {
        return 0;
    }
    CreatedNodes made =
        script->services().createNodes(duk_safe_to_string(ctx, 0), script->origin());
    const ReleaseNodes release{made.nodes};
    if (!made.ok) {
        return throwError(ctx, DUK_ERR_SYNTAX_ERROR, "%s", made.error.c_str());
    }
    pushNode(ctx, made.nodes.empty() ? nullptr : made.nodes.front());
    return 1;
}

duk_ret_t nodeText(duk_context* ctx) {
    SoNode* node = nodeOf(ctx, 0);
    if (node == nullptr) {
        duk_push_string(ctx, "NULL");
        return 1;
    }
    std::string text = vrmlTypeName(node);
    const std::string def = node->getName().getString();
    if (!def.empty()) {
        text = "DEF " + def + " " + text;
    }
    duk_push_string(ctx, (text + " { }").c_str());
    return 1;
}

}  // namespace

ReleaseNodes::~ReleaseNodes() {
    for (SoNode* n : nodes) {
        n->unref();
    }
}

SoField* findNodeField(SoNode* node, const std::string& name) {
    if (SoField* f = namedField(node, name)) {
        return f;
    }
    const std::string prefix = kSetPrefix;
    const std::string suffix = kChangedSuffix;
    std::string base;
    if (name.rfind(prefix, 0) == 0) {
        base = name.substr(prefix.size());
    } else if (name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        base = name.substr(0, name.size() - suffix.size());
    } else {
        return nullptr;
    }
    SoField* f = namedField(node, base);
    return f != nullptr && f->getFieldType() == SoField::EXPOSED_FIELD ? f : nullptr;
}

SoEngineOutput* findNodeOutput(SoNode* node, const std::string& name) {
    if (node == nullptr || !node->isOfType(SoNodeEngine::getClassTypeId())) {
        return nullptr;
    }
    return static_cast<SoNodeEngine*>(node)->getOutput(SbName(name.c_str()));
}

void pushNodeNatives(duk_context* ctx) {
    duk_push_object(ctx);
    putFunctions(ctx, {{"nodeGet", &nodeGet, 2},
                       {"nodeSet", &nodeSet, 3},
                       {"nodeHas", &nodeHas, 2},
                       {"nodeFromText", &nodeFromText, 1},
                       {"nodeText", &nodeText, 1}});
}

}  // namespace vrml
