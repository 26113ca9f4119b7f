#pragma once
// What the engine knows of each node type: whether it exists and the name and
// kind of every field, asked of the engine once per type and kept.
#include <Inventor/SoType.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vrml {

// How a field's value is written.
enum class ValueKind {
    Plain,   // numbers and TRUE/FALSE
    String,  // quoted strings
    Word,    // a name or enumeration word
    Node,    // nodes, USE or NULL
};

// The node classes an SFNode field takes; empty: any.
using NodeSlot = std::vector<SoType>;

struct FieldInfo {
    ValueKind kind = ValueKind::Plain;
    bool multiple = false;
    const NodeSlot* slot = nullptr;  // for SFNode fields with a restricted class
};

using FieldSet = std::unordered_map<std::string, FieldInfo>;

struct NodeTypeInfo {
    SoType type;
    FieldSet fields;
    bool inlineChildren = false;  // children written straight into the body (VRML 1.0 groups)
    bool script = false;          // may declare its own fields
};

// Finds a field of the set, also by its event names (set_x, x_changed).
const FieldInfo* findEventField(const FieldSet& fields, std::string_view name);

// A field type name of an interface declaration ("SFVec3f"); false if unknown.
bool fieldInfoFromTypeName(std::string_view typeName, FieldInfo& info);

// Whether a node of class type may stand in the slot; a bad type (unknown
// class) always may.
bool slotAccepts(const NodeSlot* slot, SoType type);

class FieldCatalog {
  public:
    // The engine's node type of that name in a file of that version, or null.
    const NodeTypeInfo* find(std::string_view name, int version);

  private:
    std::unique_ptr<NodeTypeInfo> describe(std::string_view name, int version);
    const NodeSlot* slotFor(const std::string& field);

    std::map<std::pair<std::string, int>, std::unique_ptr<NodeTypeInfo>, std::less<>> types_;
    std::map<std::string, NodeSlot, std::less<>> slots_;
    bool slotsMade_ = false;
};

// The catalog shared by every pass of this process.
FieldCatalog& engineCatalog();

}  // namespace vrml
