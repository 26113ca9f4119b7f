#include "vrml/write/Vrml97Nodes.h"

#include <Inventor/SbName.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoNode.h>

#include <array>
#include <string_view>

namespace vrml {
namespace {

constexpr std::string_view kEnginePrefix = "VRML";

// Fields the engine adds to VRML97 nodes for its own caching and culling.
constexpr std::array<std::string_view, 4> kEngineOnlyFields = {
    "renderCaching", "boundingBoxCaching", "renderCulling", "pickCulling"};

struct UrlField {
    std::string_view type;
    std::string_view field;
};

constexpr std::array<UrlField, 14> kUrlFields = {{
    {"ImageTexture", "url"},
    {"MovieTexture", "url"},
    {"AudioClip", "url"},
    {"Inline", "url"},
    {"Anchor", "url"},
    {"Background", "frontUrl"},
    {"Background", "backUrl"},
    {"Background", "leftUrl"},
    {"Background", "rightUrl"},
    {"Background", "topUrl"},
    {"Background", "bottomUrl"},
    {"Texture2", "filename"},
    {"WWWInline", "name"},
    {"WWWAnchor", "name"},
}};

}  // namespace

void forEachNodeIn(SoField* field, const std::function<void(SoNode*)>& visit) {
    if (field->isOfType(SoSFNode::getClassTypeId())) {
        if (SoNode* child = static_cast<SoSFNode*>(field)->getValue()) {
            visit(child);
        }
        return;
    }
    auto* list = static_cast<SoMFNode*>(field);
    for (int i = 0; i < list->getNum(); ++i) {
        if (SoNode* child = (*list)[i]) {
            visit(child);
        }
    }
}

SoProtoInstance* protoInstanceOf(const SoNode* node) {
    return SoProtoInstance::findProtoInstance(node);
}

std::string vrml97TypeName(const SoNode* node) {
    // The browser's own kinds (a Background that draws only while bound)
    // derive from the engine's and are written as it.
    for (SoType type = node->getTypeId(); !type.isBad(); type = type.getParent()) {
        const std::string_view name = type.getName().getString();
        if (name.size() > kEnginePrefix.size() &&
            name.substr(0, kEnginePrefix.size()) == kEnginePrefix) {
            return std::string(name.substr(kEnginePrefix.size()));
        }
    }
    return {};
}

std::string vrml97TypeOf(SoNode* node) {
    if (SoProtoInstance* instance = protoInstanceOf(node)) {
        return instance->getProtoName().getString();
    }
    return vrml97TypeName(node);
}

bool isEventField(const SoField* field) {
    const int kind = field->getFieldType();
    return kind == SoField::EVENTIN_FIELD || kind == SoField::EVENTOUT_FIELD;
}

bool isEngineOnlyField(const SbName& name) {
    for (const std::string_view own : kEngineOnlyFields) {
        if (own == name.getString()) {
            return true;
        }
    }
    return false;
}

bool isBodyField(const SoField* field, const SbName& name) {
    return !isEventField(field) && !isEngineOnlyField(name);
}

bool isNodeField(const SoField* field) {
    return field->isOfType(SoSFNode::getClassTypeId()) ||
           field->isOfType(SoMFNode::getClassTypeId());
}

const char* fieldKindKeyword(int fieldType) {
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

bool isUrlField(const std::string& type, const std::string& field) {
    for (const UrlField& u : kUrlFields) {
        if (u.type == type && u.field == field) {
            return true;
        }
    }
    return false;
}

void forEachChildIn(SoFieldContainer* fields, const std::function<void(SoNode*)>& visit) {
    const SoFieldData* data = fields->getFieldData();
    for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
        SoField* field = data->getField(fields, i);
        if (isNodeField(field) && isBodyField(field, data->getFieldName(i))) {
            forEachNodeIn(field, visit);
        }
    }
}

}  // namespace vrml
