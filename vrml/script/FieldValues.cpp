#include "vrml/script/FieldValues.h"

#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFRotation.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoMFTime.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFImage.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoNode.h>
#include <duktape.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace vrml {
namespace {

constexpr const char* kNodeKey = DUK_HIDDEN_SYMBOL("node");
constexpr const char* kClassesKey = DUK_HIDDEN_SYMBOL("classes");

// --- script objects of the vector types --------------------------------

void putNumber(duk_context* ctx, const char* name, double value) {
    duk_push_number(ctx, value);
    duk_put_prop_string(ctx, -2, name);
}

// A bare object is filled first, so no setter of a prototype runs.
void beginObject(duk_context* ctx) {
    duk_push_bare_object(ctx);
}

void endObject(duk_context* ctx, const char* type) {
    pushClassPrototype(ctx, type);
    duk_set_prototype(ctx, -2);
}

void pushVec2(duk_context* ctx, const SbVec2f& v) {
    beginObject(ctx);
    putNumber(ctx, "x", v[0]);
    putNumber(ctx, "y", v[1]);
    endObject(ctx, "SFVec2f");
}

void pushVec3(duk_context* ctx, const SbVec3f& v) {
    beginObject(ctx);
    putNumber(ctx, "x", v[0]);
    putNumber(ctx, "y", v[1]);
    putNumber(ctx, "z", v[2]);
    endObject(ctx, "SFVec3f");
}

void pushColor(duk_context* ctx, const SbColor& c) {
    beginObject(ctx);
    putNumber(ctx, "r", c[0]);
    putNumber(ctx, "g", c[1]);
    putNumber(ctx, "b", c[2]);
    endObject(ctx, "SFColor");
}

void pushRotation(duk_context* ctx, const SbRotation& r) {
    SbVec3f axis;
    float angle = 0;
    r.getValue(axis, angle);
    beginObject(ctx);
    putNumber(ctx, "x", axis[0]);
    putNumber(ctx, "y", axis[1]);
    putNumber(ctx, "z", axis[2]);
    putNumber(ctx, "angle", angle);
    endObject(ctx, "SFRotation");
}

// Pixels as VRML writes them: one number each, its components from the
// highest byte down.
void pushImage(duk_context* ctx, const SoSFImage& field) {
    SbVec2s size;
    int comp = 0;
    const unsigned char* bytes = field.getValue(size, comp);
    beginObject(ctx);
    putNumber(ctx, "x", size[0]);
    putNumber(ctx, "y", size[1]);
    putNumber(ctx, "comp", comp);
    duk_push_array(ctx);
    const int pixels = size[0] * size[1];
    for (int i = 0; bytes != nullptr && i < pixels; ++i) {
        std::uint32_t value = 0;
        for (int c = 0; c < comp; ++c) {
            value = (value << 8) | bytes[i * comp + c];
        }
        duk_push_number(ctx, value);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    endObject(ctx, "MFInt32");
    duk_put_prop_string(ctx, -2, "array");
    endObject(ctx, "SFImage");
}

template <typename MF, typename Push>
void pushMulti(duk_context* ctx, const SoField& field, const char* type, Push push) {
    const auto& mf = static_cast<const MF&>(field);
    duk_push_array(ctx);
    for (int i = 0; i < mf.getNum(); ++i) {
        push(ctx, mf[i]);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    endObject(ctx, type);
}

// --- reading script values ---------------------------------------------

bool isInstance(duk_context* ctx, int idx, const char* type) {
    if (!duk_is_object(ctx, idx)) {
        return false;
    }
    idx = duk_normalize_index(ctx, idx);
    pushClass(ctx, type);
    const bool yes = duk_instanceof(ctx, idx, -1) != 0;
    duk_pop(ctx);
    return yes;
}

double numberAt(duk_context* ctx, int idx, const char* name) {
    duk_get_prop_string(ctx, idx, name);
    const double v = duk_is_number(ctx, -1) ? duk_get_number(ctx, -1) : 0.0;
    duk_pop(ctx);
    return std::isfinite(v) ? v : 0.0;
}

bool primitiveNumber(duk_context* ctx, int idx, double& out) {
    if (duk_is_number(ctx, idx)) {
        out = duk_get_number(ctx, idx);
    } else if (duk_is_boolean(ctx, idx)) {
        out = duk_get_boolean(ctx, idx) ? 1 : 0;
    } else {
        return false;
    }
    if (!std::isfinite(out)) {
        out = 0;
    }
    return true;
}

bool readString(duk_context* ctx, int idx, SbString& out) {
    if (duk_is_string(ctx, idx) || duk_is_number(ctx, idx) || duk_is_boolean(ctx, idx) ||
        isInstance(ctx, idx, "String")) {
        duk_dup(ctx, idx);
        out = duk_safe_to_string(ctx, -1);
        duk_pop(ctx);
        return true;
    }
    return false;
}

bool readVec2(duk_context* ctx, int idx, SbVec2f& out) {
    if (!isInstance(ctx, idx, "SFVec2f")) {
        return false;
    }
    out.setValue(static_cast<float>(numberAt(ctx, idx, "x")),
                 static_cast<float>(numberAt(ctx, idx, "y")));
    return true;
}

bool readVec3(duk_context* ctx, int idx, SbVec3f& out) {
    if (!isInstance(ctx, idx, "SFVec3f")) {
        return false;
    }
    out.setValue(static_cast<float>(numberAt(ctx, idx, "x")),
                 static_cast<float>(numberAt(ctx, idx, "y")),
                 static_cast<float>(numberAt(ctx, idx, "z")));
    return true;
}

bool readColor(duk_context* ctx, int idx, SbColor& out) {
    if (!isInstance(ctx, idx, "SFColor")) {
        return false;
    }
    out.setValue(static_cast<float>(numberAt(ctx, idx, "r")),
                 static_cast<float>(numberAt(ctx, idx, "g")),
                 static_cast<float>(numberAt(ctx, idx, "b")));
    return true;
}

bool readRotation(duk_context* ctx, int idx, SbRotation& out) {
    if (!isInstance(ctx, idx, "SFRotation")) {
        return false;
    }
    SbVec3f axis(static_cast<float>(numberAt(ctx, idx, "x")),
                 static_cast<float>(numberAt(ctx, idx, "y")),
                 static_cast<float>(numberAt(ctx, idx, "z")));
    const auto angle = static_cast<float>(numberAt(ctx, idx, "angle"));
    if (axis.length() == 0.0f) {
        axis.setValue(0, 0, 1);
    }
    out.setValue(axis, angle);
    return true;
}

bool readNode(duk_context* ctx, int idx, SoNode*& out) {
    if (duk_is_null_or_undefined(ctx, idx)) {
        out = nullptr;
        return true;
    }
    if (!isNodeObject(ctx, idx)) {
        return false;
    }
    out = nodeOf(ctx, idx);
    return true;
}

bool readImage(duk_context* ctx, int idx, SoSFImage& into) {
    if (!isInstance(ctx, idx, "SFImage")) {
        return false;
    }
    const int w = static_cast<int>(numberAt(ctx, idx, "x"));
    const int h = static_cast<int>(numberAt(ctx, idx, "y"));
    const int comp = static_cast<int>(numberAt(ctx, idx, "comp"));
    if (w < 0 || h < 0 || w > 32767 || h > 32767 || comp < 0 || comp > 4) {
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(w) * h * comp);
    duk_get_prop_string(ctx, idx, "array");
    const int n = duk_is_object(ctx, -1) ? static_cast<int>(duk_get_length(ctx, -1)) : 0;
    for (int i = 0; i < w * h && i < n; ++i) {
        duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
        const auto value =
            static_cast<std::uint32_t>(duk_is_number(ctx, -1) ? duk_get_number(ctx, -1) : 0);
        duk_pop(ctx);
        for (int c = 0; c < comp; ++c) {
            bytes[static_cast<std::size_t>(i) * comp + c] =
                static_cast<unsigned char>((value >> (8 * (comp - 1 - c))) & 0xff);
        }
    }
    duk_pop(ctx);
    into.setValue(SbVec2s(static_cast<short>(w), static_cast<short>(h)), comp,
                  bytes.empty() ? nullptr : bytes.data());
    return true;
}

template <typename MF, typename Item>
void setAll(MF& mf, const std::vector<Item>& items) {
    mf.setNum(static_cast<int>(items.size()));
    if (!items.empty()) {
        mf.setValues(0, static_cast<int>(items.size()), items.data());
    }
}

// Node lists keep references: one at a time.
void setAll(SoMFNode& mf, const std::vector<SoNode*>& items) {
    mf.setNum(static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        mf.set1Value(static_cast<int>(i), items[i]);
    }
}

// An MF value: an array of items, or one item alone.
template <typename MF, typename Item, typename Read>
bool readMulti(duk_context* ctx, int idx, SoField& into, Read read) {
    idx = duk_normalize_index(ctx, idx);
    std::vector<Item> items;
    if (duk_is_array(ctx, idx)) {
        const auto n = static_cast<duk_uarridx_t>(duk_get_length(ctx, idx));
        items.resize(n);
        for (duk_uarridx_t i = 0; i < n; ++i) {
            duk_get_prop_index(ctx, idx, i);
            const bool ok = duk_is_undefined(ctx, -1) || read(ctx, -1, items[i]);
            duk_pop(ctx);
            if (!ok) {
                return false;
            }
        }
    } else {
        items.resize(1);
        if (!read(ctx, idx, items[0])) {
            return false;
        }
    }
    setAll(static_cast<MF&>(into), items);
    return true;
}

bool readInt(duk_context* ctx, int idx, int32_t& out) {
    double v = 0;
    if (!primitiveNumber(ctx, idx, v)) {
        return false;
    }
    double m = std::fmod(std::trunc(v), 4294967296.0);
    if (m < 0) {
        m += 4294967296.0;
    }
    out = static_cast<int32_t>(static_cast<std::uint32_t>(m));
    return true;
}

bool readFloat(duk_context* ctx, int idx, float& out) {
    double v = 0;
    if (!primitiveNumber(ctx, idx, v)) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool readTime(duk_context* ctx, int idx, SbTime& out) {
    double v = 0;
    if (!primitiveNumber(ctx, idx, v)) {
        return false;
    }
    out.setValue(v);
    return true;
}

bool readBool(duk_context* ctx, int idx, SbBool& out) {
    double v = 0;
    if (!primitiveNumber(ctx, idx, v)) {
        return false;
    }
    out = v != 0 ? TRUE : FALSE;
    return true;
}

template <typename SF, typename Value, typename Read>
bool readSingle(duk_context* ctx, int idx, SoField& into, Read read) {
    Value v{};
    if (!read(ctx, idx, v)) {
        return false;
    }
    static_cast<SF&>(into).setValue(v);
    return true;
}

}  // namespace

void pushClass(duk_context* ctx, const char* name) {
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kClassesKey);
    if (duk_is_object(ctx, -1) && duk_has_prop_string(ctx, -1, name)) {
        duk_get_prop_string(ctx, -1, name);
    } else {
        duk_get_global_string(ctx, name);  // the engine's own, String
    }
    duk_remove(ctx, -2);
    duk_remove(ctx, -2);
}

void pushClassPrototype(duk_context* ctx, const char* name) {
    pushClass(ctx, name);
    duk_get_prop_string(ctx, -1, "prototype");
    duk_remove(ctx, -2);
}

bool isNodeObject(duk_context* ctx, int idx) {
    if (!duk_is_object(ctx, idx)) {
        return false;
    }
    const bool has = duk_get_prop_string(ctx, idx, kNodeKey) != 0 && duk_is_pointer(ctx, -1);
    duk_pop(ctx);
    return has;
}

SoNode* nodeOf(duk_context* ctx, int idx) {
    if (!duk_is_object(ctx, idx)) {
        return nullptr;
    }
    duk_get_prop_string(ctx, idx, kNodeKey);
    auto* node = static_cast<SoNode*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return node;
}

namespace {

duk_ret_t releaseNode(duk_context* ctx) {
    duk_get_prop_string(ctx, 0, kNodeKey);
    auto* node = static_cast<SoNode*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    if (node != nullptr) {
        duk_push_pointer(ctx, nullptr);
        duk_put_prop_string(ctx, 0, kNodeKey);
        node->unref();
    }
    return 0;
}

}  // namespace

void pushNode(duk_context* ctx, SoNode* node) {
    if (node == nullptr) {
        duk_push_null(ctx);
        return;
    }
    pushClass(ctx, "nodeProxy");
    duk_push_bare_object(ctx);
    duk_push_pointer(ctx, node);
    duk_put_prop_string(ctx, -2, kNodeKey);
    node->ref();
    duk_push_c_function(ctx, &releaseNode, 1);
    duk_set_finalizer(ctx, -2);
    duk_call(ctx, 1);
}

std::string fieldTypeName(const SoField& field) {
    std::string name = field.getTypeId().getName().getString();
    return name.rfind("So", 0) == 0 ? name.substr(2) : name;
}

void pushFieldValue(duk_context* ctx, const SoField& field) {
    const SoType t = field.getTypeId();
    if (t == SoSFBool::getClassTypeId()) {
        duk_push_boolean(ctx, static_cast<const SoSFBool&>(field).getValue() != FALSE);
    } else if (t == SoSFInt32::getClassTypeId()) {
        duk_push_int(ctx, static_cast<const SoSFInt32&>(field).getValue());
    } else if (t == SoSFFloat::getClassTypeId()) {
        duk_push_number(ctx, static_cast<const SoSFFloat&>(field).getValue());
    } else if (t == SoSFTime::getClassTypeId()) {
        duk_push_number(ctx, static_cast<const SoSFTime&>(field).getValue().getValue());
    } else if (t == SoSFString::getClassTypeId()) {
        duk_push_string(ctx, static_cast<const SoSFString&>(field).getValue().getString());
    } else if (t == SoSFVec2f::getClassTypeId()) {
        pushVec2(ctx, static_cast<const SoSFVec2f&>(field).getValue());
    } else if (t == SoSFVec3f::getClassTypeId()) {
        pushVec3(ctx, static_cast<const SoSFVec3f&>(field).getValue());
    } else if (t == SoSFColor::getClassTypeId()) {
        pushColor(ctx, static_cast<const SoSFColor&>(field).getValue());
    } else if (t == SoSFRotation::getClassTypeId()) {
        pushRotation(ctx, static_cast<const SoSFRotation&>(field).getValue());
    } else if (t == SoSFImage::getClassTypeId()) {
        pushImage(ctx, static_cast<const SoSFImage&>(field));
    } else if (t == SoSFNode::getClassTypeId()) {
        pushNode(ctx, static_cast<const SoSFNode&>(field).getValue());
    } else if (t == SoMFInt32::getClassTypeId()) {
        pushMulti<SoMFInt32>(ctx, field, "MFInt32",
                             [](duk_context* c, int32_t v) { duk_push_int(c, v); });
    } else if (t == SoMFFloat::getClassTypeId()) {
        pushMulti<SoMFFloat>(ctx, field, "MFFloat",
                             [](duk_context* c, float v) { duk_push_number(c, v); });
    } else if (t == SoMFTime::getClassTypeId()) {
        pushMulti<SoMFTime>(ctx, field, "MFTime", [](duk_context* c, const SbTime& v) {
            duk_push_number(c, v.getValue());
        });
    } else if (t == SoMFString::getClassTypeId()) {
        pushMulti<SoMFString>(ctx, field, "MFString", [](duk_context* c, const SbString& v) {
            duk_push_string(c, v.getString());
        });
    } else if (t == SoMFVec2f::getClassTypeId()) {
        pushMulti<SoMFVec2f>(ctx, field, "MFVec2f", pushVec2);
    } else if (t == SoMFVec3f::getClassTypeId()) {
        pushMulti<SoMFVec3f>(ctx, field, "MFVec3f", pushVec3);
    } else if (t == SoMFColor::getClassTypeId()) {
        pushMulti<SoMFColor>(ctx, field, "MFColor", pushColor);
    } else if (t == SoMFRotation::getClassTypeId()) {
        pushMulti<SoMFRotation>(ctx, field, "MFRotation", pushRotation);
    } else if (t == SoMFNode::getClassTypeId()) {
        pushMulti<SoMFNode>(ctx, field, "MFNode", pushNode);
    } else {
        duk_push_undefined(ctx);
    }
}

bool readFieldValue(duk_context* ctx, int idx, SoField& into, std::string& why) {
    idx = duk_normalize_index(ctx, idx);
    const SoType t = into.getTypeId();
    bool ok = false;
    if (t == SoSFBool::getClassTypeId()) {
        ok = readSingle<SoSFBool, SbBool>(ctx, idx, into, readBool);
    } else if (t == SoSFInt32::getClassTypeId()) {
        ok = readSingle<SoSFInt32, int32_t>(ctx, idx, into, readInt);
    } else if (t == SoSFFloat::getClassTypeId()) {
        ok = readSingle<SoSFFloat, float>(ctx, idx, into, readFloat);
    } else if (t == SoSFTime::getClassTypeId()) {
        ok = readSingle<SoSFTime, SbTime>(ctx, idx, into, readTime);
    } else if (t == SoSFString::getClassTypeId()) {
        ok = readSingle<SoSFString, SbString>(ctx, idx, into, readString);
    } else if (t == SoSFVec2f::getClassTypeId()) {
        ok = readSingle<SoSFVec2f, SbVec2f>(ctx, idx, into, readVec2);
    } else if (t == SoSFVec3f::getClassTypeId()) {
        ok = readSingle<SoSFVec3f, SbVec3f>(ctx, idx, into, readVec3);
    } else if (t == SoSFColor::getClassTypeId()) {
        ok = readSingle<SoSFColor, SbColor>(ctx, idx, into, readColor);
    } else if (t == SoSFRotation::getClassTypeId()) {
        ok = readSingle<SoSFRotation, SbRotation>(ctx, idx, into, readRotation);
    } else if (t == SoSFImage::getClassTypeId()) {
        ok = readImage(ctx, idx, static_cast<SoSFImage&>(into));
    } else if (t == SoSFNode::getClassTypeId()) {
        ok = readSingle<SoSFNode, SoNode*>(ctx, idx, into, readNode);
    } else if (t == SoMFInt32::getClassTypeId()) {
        ok = readMulti<SoMFInt32, int32_t>(ctx, idx, into, readInt);
    } else if (t == SoMFFloat::getClassTypeId()) {
        ok = readMulti<SoMFFloat, float>(ctx, idx, into, readFloat);
    } else if (t == SoMFTime::getClassTypeId()) {
        ok = readMulti<SoMFTime, SbTime>(ctx, idx, into, readTime);
    } else if (t == SoMFString::getClassTypeId()) {
        ok = readMulti<SoMFString, SbString>(ctx, idx, into, readString);
    } else if (t == SoMFVec2f::getClassTypeId()) {
        ok = readMulti<SoMFVec2f, SbVec2f>(ctx, idx, into, readVec2);
    } else if (t == SoMFVec3f::getClassTypeId()) {
        ok = readMulti<SoMFVec3f, SbVec3f>(ctx, idx, into, readVec3);
    } else if (t == SoMFColor::getClassTypeId()) {
        ok = readMulti<SoMFColor, SbColor>(ctx, idx, into, readColor);
    } else if (t == SoMFRotation::getClassTypeId()) {
        ok = readMulti<SoMFRotation, SbRotation>(ctx, idx, into, readRotation);
    } else if (t == SoMFNode::getClassTypeId()) {
        ok = readMulti<SoMFNode, SoNode*>(ctx, idx, into, readNode);
    }
    if (!ok) {
        why = "a value of type " + fieldTypeName(into) + " was expected";
    }
    return ok;
}

}  // namespace vrml
