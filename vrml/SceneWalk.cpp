#include "vrml/SceneWalk.h"

#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

#include <unordered_set>

namespace vrml {

void walkScene(SoNode* root, const std::function<void(SoNode*)>& visit) {
    if (root == nullptr) {
        return;
    }
    std::unordered_set<SoNode*> seen;
    std::vector<SoNode*> todo{root};
    while (!todo.empty()) {
        SoNode* node = todo.back();
        todo.pop_back();
        if (!seen.insert(node).second) {
            continue;
        }
        visit(node);
        if (const SoChildList* children = node->getChildren()) {
            for (int i = children->getLength() - 1; i >= 0; --i) {
                todo.push_back((*children)[i]);
            }
        }
    }
}

std::vector<SoNode*> nodesOfType(SoNode* root, SoType type) {
    std::vector<SoNode*> out;
    walkScene(root, [&](SoNode* n) {
        if (n->isOfType(type)) {
            out.push_back(n);
        }
    });
    return out;
}

}  // namespace vrml
