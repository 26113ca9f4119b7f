#pragma once
// What a VRML97 file holds of an engine node: its type name, the fields
// written in its body, the nodes in those fields, and which fields are URLs.
#include <functional>
#include <string>

class SbName;
class SoField;
class SoFieldContainer;
class SoNode;
class SoProtoInstance;

namespace vrml {

// The PROTO instance a node stands for in the scene, or null.
SoProtoInstance* protoInstanceOf(const SoNode* node);

// "Transform", "Background" (for the browser's own kind too); empty for a
// node type VRML97 has no word for.
std::string vrml97TypeName(const SoNode* node);
// The same, or the PROTO's name for a PROTO instance.
std::string vrml97TypeOf(SoNode* node);

// A field of the body (no event, none of the engine's own extensions).
bool isBodyField(const SoField* field, const SbName& name);
bool isEventField(const SoField* field);
bool isEngineOnlyField(const SbName& name);
bool isNodeField(const SoField* field);
// "field", "exposedField", "eventIn" or "eventOut".
const char* fieldKindKeyword(int fieldType);

// Fields of engine node types (VRML97 and VRML 1.0) that hold addresses.
bool isUrlField(const std::string& type, const std::string& field);

// Each node of a node field (SFNode or MFNode).
void forEachNodeIn(SoField* field, const std::function<void(SoNode*)>& visit);
// Each node in the body's node fields of fields, in field order.
void forEachChildIn(SoFieldContainer* fields, const std::function<void(SoNode*)>& visit);

}  // namespace vrml
