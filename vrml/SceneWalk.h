#pragma once
// Visits every node of a scene once: groups' children and the nodes held in
// the fields of shapes, appearances and the like, Inline contents and the
// insides of PROTO instances. Search actions stop at a Shape's public path;
// this does not.
#include <Inventor/SoType.h>

#include <functional>
#include <vector>

class SoNode;

namespace vrml {

void walkScene(SoNode* root, const std::function<void(SoNode*)>& visit);
std::vector<SoNode*> nodesOfType(SoNode* root, SoType type);

}  // namespace vrml
