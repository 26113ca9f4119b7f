#pragma once
// The node a search by type found, also below nodes that keep their children
// to themselves (Shape, Appearance), where SoPath::getTail() stops short.
#include <Inventor/SoPath.h>
#include <Inventor/SoType.h>
#include <Inventor/nodes/SoNode.h>

namespace vrml {

// The path's own end is of the searched type, so the walk stops there.
inline SoNode* fullTail(const SoPath* path, SoType type) {
    int i = path->getLength() - 1;
    SoNode* node = path->getNode(i);
    while (node != nullptr && !node->isOfType(type)) {
        node = path->getNode(++i);
    }
    return node;
}

}  // namespace vrml
