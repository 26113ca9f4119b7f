#include "vrml/text/FieldCatalog.h"

#include <Inventor/SbName.h>
#include <Inventor/engines/SoNodeEngine.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFEnum.h>
#include <Inventor/fields/SoMFName.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoMField.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFName.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/lists/SoEngineOutputList.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedNurbsCurve.h>
#include <Inventor/nodes/SoIndexedNurbsSurface.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoNurbsSurface.h>

#include <initializer_list>

#include <array>

namespace vrml {
namespace {

// SFNode fields of the VRML97 nodes and the classes they take.
struct SlotRule {
    const char* field;
    std::array<const char*, 2> classes;
};
constexpr SlotRule kSlotRules[] = {
    {"appearance", {"VRMLAppearance", nullptr}},
    {"geometry", {"VRMLGeometry", nullptr}},
    {"material", {"VRMLMaterial", nullptr}},
    {"texture", {"VRMLTexture", nullptr}},
    {"textureTransform", {"VRMLTextureTransform", nullptr}},
    {"color", {"VRMLColor", nullptr}},
    {"coord", {"VRMLCoordinate", nullptr}},
    {"normal", {"VRMLNormal", nullptr}},
    {"texCoord", {"VRMLTextureCoordinate", nullptr}},
    {"fontStyle", {"VRMLFontStyle", nullptr}},
    {"source", {"VRMLAudioClip", "VRMLMovieTexture"}},
};

ValueKind kindOfField(SoType t) {
    if (t.isDerivedFrom(SoSFNode::getClassTypeId()) ||
        t.isDerivedFrom(SoMFNode::getClassTypeId())) {
        return ValueKind::Node;
    }
    if (t.isDerivedFrom(SoSFString::getClassTypeId()) ||
        t.isDerivedFrom(SoMFString::getClassTypeId())) {
        return ValueKind::String;
    }
    if (t.isDerivedFrom(SoSFEnum::getClassTypeId()) ||
        t.isDerivedFrom(SoMFEnum::getClassTypeId()) ||
        t.isDerivedFrom(SoSFName::getClassTypeId()) ||
        t.isDerivedFrom(SoMFName::getClassTypeId())) {
        return ValueKind::Word;
    }
    return ValueKind::Plain;
}

// The engine's own NURBS shapes, in no VRML version: it cuts them into
// triangles (for picking, or a walk over them) through an offscreen context
// of the X window system, and crashes where there is no X display.
bool isNurbsShape(SoType t) {
    for (const SoType nurbs :
         {SoNurbsCurve::getClassTypeId(), SoNurbsSurface::getClassTypeId(),
          SoIndexedNurbsCurve::getClassTypeId(), SoIndexedNurbsSurface::getClassTypeId()}) {
        if (t.isDerivedFrom(nurbs)) {
            return true;
        }
    }
    return false;
}

SoType nodeTypeNamed(const std::string& name) {
    const SoType t = SoType::fromName(SbName(name.c_str()));
    if (t.isBad() || !t.isDerivedFrom(SoNode::getClassTypeId()) || !t.canCreateInstance() ||
        isNurbsShape(t)) {
        return SoType::badType();
    }
    return t;
}

// Event outputs of nodes that are also engines (sensors, interpolators).
void addEngineOutputs(SoNode& node, FieldSet& fields) {
    if (!node.isOfType(SoNodeEngine::getClassTypeId())) {
        return;
    }
    auto& engine = static_cast<SoNodeEngine&>(node);
    SoEngineOutputList outputs;
    engine.getOutputs(outputs);
    for (int i = 0; i < outputs.getLength(); ++i) {
        SbName name;
        if (engine.getOutputName(outputs[i], name)) {
            fields.emplace(name.getString(), FieldInfo{});
        }
    }
}

bool isVrml97Type(SoType t) {
    return std::string_view(t.getName().getString()).starts_with("VRML");
}

}  // namespace

const FieldInfo* findEventField(const FieldSet& fields, std::string_view name) {
    if (auto it = fields.find(std::string(name)); it != fields.end()) {
        return &it->second;
    }
    constexpr std::string_view kSet = "set_";
    constexpr std::string_view kChanged = "_changed";
    if (name.starts_with(kSet)) {
        if (auto it = fields.find(std::string(name.substr(kSet.size()))); it != fields.end()) {
            return &it->second;
        }
    }
    if (name.ends_with(kChanged)) {
        const auto base = name.substr(0, name.size() - kChanged.size());
        if (auto it = fields.find(std::string(base)); it != fields.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

bool fieldInfoFromTypeName(std::string_view typeName, FieldInfo& info) {
    static const std::unordered_map<std::string_view, ValueKind> kinds = {
        {"Bool", ValueKind::Plain},  {"Color", ValueKind::Plain},   {"Float", ValueKind::Plain},
        {"Image", ValueKind::Plain}, {"Int32", ValueKind::Plain},   {"Rotation", ValueKind::Plain},
        {"Time", ValueKind::Plain},  {"Vec2f", ValueKind::Plain},   {"Vec3f", ValueKind::Plain},
        {"Node", ValueKind::Node},   {"String", ValueKind::String},
    };
    if (typeName.size() < 3 || (!typeName.starts_with("SF") && !typeName.starts_with("MF"))) {
        return false;
    }
    const auto it = kinds.find(typeName.substr(2));
    if (it == kinds.end()) {
        return false;
    }
    info = FieldInfo{};
    info.kind = it->second;
    info.multiple = typeName[0] == 'M';
    return true;
}

bool slotAccepts(const NodeSlot* slot, SoType type) {
    if (slot == nullptr || slot->empty() || type.isBad()) {
        return true;
    }
    for (const SoType& allowed : *slot) {
        if (type.isDerivedFrom(allowed)) {
            return true;
        }
    }
    return false;
}

const NodeTypeInfo* FieldCatalog::find(std::string_view name, int version) {
    const auto key = std::make_pair(std::string(name), version);
    auto it = types_.find(key);
    if (it == types_.end()) {
        it = types_.emplace(key, describe(name, version)).first;
    }
    return it->second.get();
}

std::unique_ptr<NodeTypeInfo> FieldCatalog::describe(std::string_view name, int version) {
    const std::string plain(name);
    SoType type = version == 2 ? nodeTypeNamed("VRML" + plain) : SoType::badType();
    if (type.isBad()) {
        type = nodeTypeNamed(plain);
    }
    if (type.isBad()) {
        return nullptr;
    }
    auto info = std::make_unique<NodeTypeInfo>();
    info->type = type;
    info->script = type == SoType::fromName("VRMLScript");
    info->inlineChildren = type.isDerivedFrom(SoGroup::getClassTypeId()) && !isVrml97Type(type);
    auto* node = static_cast<SoNode*>(type.createInstance());
    node->ref();
    SoFieldList fields;
    node->getAllFields(fields);
    for (int i = 0; i < fields.getLength(); ++i) {
        SbName fieldName;
        if (!node->getFieldName(fields[i], fieldName)) {
            continue;
        }
        const SoType fieldType = fields[i]->getTypeId();
        FieldInfo f;
        f.kind = kindOfField(fieldType);
        f.multiple = fieldType.isDerivedFrom(SoMField::getClassTypeId());
        if (f.kind == ValueKind::Node && !f.multiple && isVrml97Type(type)) {
            f.slot = slotFor(fieldName.getString());
        }
        info->fields.emplace(fieldName.getString(), f);
    }
    addEngineOutputs(*node, info->fields);
    node->unref();
    return info;
}

const NodeSlot* FieldCatalog::slotFor(const std::string& field) {
    if (!slotsMade_) {
        slotsMade_ = true;
        for (const SlotRule& rule : kSlotRules) {
            NodeSlot& slot = slots_[rule.field];
            for (const char* cls : rule.classes) {
                if (cls != nullptr && !SoType::fromName(cls).isBad()) {
                    slot.push_back(SoType::fromName(cls));
                }
            }
        }
    }
    const auto it = slots_.find(field);
    return it == slots_.end() ? nullptr : &it->second;
}

FieldCatalog& engineCatalog() {
    static FieldCatalog catalog;
    return catalog;
}

}  // namespace vrml
