#pragma once
// Node objects (SFNode values): their properties are the node's fields,
// read and written through the natives here. Names follow VRML: set_x and
// x_changed stand for an exposedField x; a PROTO instance shows its interface.
#include <string>
#include <vector>

#include "vrml/script/JsHeap.h"

class SoEngineOutput;
class SoField;
class SoNode;

namespace vrml {

// The field a script means by name, or null.
SoField* findNodeField(SoNode* node, const std::string& name);
// The output of a node that computes its eventOuts (TimeSensor,
// interpolators), or null.
SoEngineOutput* findNodeOutput(SoNode* node, const std::string& name);

// Gives up the references that made nodes came with, however the scope ends.
struct ReleaseNodes {
    const std::vector<SoNode*>& nodes;
    ~ReleaseNodes();
};

// Pushes the object of natives that the field classes' node proxy calls.
void pushNodeNatives(duk_context* ctx);

}  // namespace vrml
