#pragma once
// Values of the engine's fields as script values and back: numbers, strings
// and booleans for the scalar types, the field type objects for the others.
#include <string>

#include "vrml/script/JsHeap.h"

class SoField;
class SoNode;

namespace vrml {

// Pushes the field's value. Nodes come as node objects made by pushNode.
void pushFieldValue(duk_context* ctx, const SoField& field);

// Reads the value at idx into the field; false, with why, when the value is
// not of the field's type.
bool readFieldValue(duk_context* ctx, int idx, SoField& into, std::string& why);

// The node of the node object at idx; null for null or not a node object.
SoNode* nodeOf(duk_context* ctx, int idx);
bool isNodeObject(duk_context* ctx, int idx);

// Pushes a node object for the node (null for none); it holds a reference
// on the node as long as it lives.
void pushNode(duk_context* ctx, SoNode* node);

// Pushes the constructor or prototype of a field type object ("SFVec3f").
void pushClass(duk_context* ctx, const char* name);
void pushClassPrototype(duk_context* ctx, const char* name);

// The engine's images do not follow a route when read: these bring an
// image field up to date from the routes into it, and the fields its routes
// lead to up to date from it. Other fields follow by themselves.
void pullAlongRoutes(SoField& field);
void pushAlongRoutes(SoField& field);

// The VRML name of the field's type, "SFVec3f".
std::string fieldTypeName(const SoField& field);

}  // namespace vrml
