#include "vrml/load/SceneCheck.h"

#include <Inventor/VRMLnodes/SoVRMLGeometry.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoVertexShape.h>

#include <algorithm>
#include <unordered_map>

#include "vrml/load/FaceIndices.h"
#include "vrml/load/GeometryCheck.h"
#include "vrml/load/IndexFields.h"
#include "vrml/load/StateShapeCheck.h"
#include "vrml/text/ExpansionTally.h"

namespace vrml {
namespace {

// The nodes a node leads the engine's actions to: those of its node fields,
// or, for a node without any (VRML 1.0 groups), its children. A VRML97
// group holds its children in both.
void edgesOf(SoNode* node, std::vector<SoNode*>& out) {
    out.clear();
    SoFieldList fields;
    node->getFields(fields);
    for (int i = 0; i < fields.getLength(); ++i) {
        SoField* f = fields[i];
        if (f->isOfType(SoSFNode::getClassTypeId())) {
            if (SoNode* child = static_cast<SoSFNode*>(f)->getValue()) {
                out.push_back(child);
            }
        } else if (f->isOfType(SoMFNode::getClassTypeId())) {
            auto* list = static_cast<SoMFNode*>(f);
            for (int k = 0; k < list->getNum(); ++k) {
                if (SoNode* child = (*list)[k]) {
                    out.push_back(child);
                }
            }
        }
    }
    if (!out.empty()) {
        return;
    }
    if (const SoChildList* children = node->getChildren()) {
        for (int i = 0; i < children->getLength(); ++i) {
            out.push_back((*children)[i]);
        }
    }
}

class Walk {
  public:
    SceneCheck run(SoNode* scene) {
        visit(scene);
        propagate();
        if (stateShapes_) {
            for (std::string& w : mendStateShapes(scene)) {
                out_.warnings.push_back(std::move(w));
            }
        }
        return std::move(out_);
    }

  private:
    enum class Mark : unsigned char { Open, Done };
    struct Entry {
        SoNode* node = nullptr;
        std::vector<int> children;
        std::uint64_t primitives = 0;
        std::uint64_t uses = 0;
        int depth = 0;
        Mark mark = Mark::Open;
    };

    int visit(SoNode* node) {
        const int id = static_cast<int>(entries_.size());
        index_.emplace(node, id);
        entries_.push_back(Entry{});
        entries_[id].node = node;
        entries_[id].primitives = primitivesOf(node);
        if (!node->isOfType(SoVRMLInline::getClassTypeId())) {
            std::vector<SoNode*> edges;
            edgesOf(node, edges);
            for (SoNode* child : edges) {
                const auto found = index_.find(child);
                int childId = found == index_.end() ? visit(child) : found->second;
                if (entries_[childId].mark == Mark::Open) {
                    continue;  // a cycle: the engine would never get out of it
                }
                entries_[id].children.push_back(childId);
            }
        }
        entries_[id].mark = Mark::Done;
        order_.push_back(id);
        return id;
    }

    std::uint64_t primitivesOf(SoNode* node) {
        if (isMendedGeometry(node)) {
            if (std::string w = mendGeometry(node); !w.empty()) {
                out_.warnings.push_back(std::move(w));
            }
            out_.geometry.push_back(node);
        }
        if (node->isOfType(SoVRMLGeometry::getClassTypeId())) {
            return geometryPrimitives(node);
        }
        if (node->isOfType(SoVertexShape::getClassTypeId())) {
            stateShapes_ = true;
            if (node->isOfType(SoIndexedShape::getClassTypeId())) {
                const SoMFInt32& index = static_cast<SoIndexedShape*>(node)->coordIndex;
                return triangleCount(
                    {index.getValues(0), static_cast<std::size_t>(index.getNum())});
            }
        }
        return 0;
    }

    // Every place a node is used, from the scene down: the order of the walk
    // reversed puts each node after all of its parents.
    void propagate() {
        if (order_.empty()) {
            return;
        }
        entries_[order_.back()].uses = 1;
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const Entry& e = entries_[*it];
            out_.nodes = saturatingAdd(out_.nodes, e.uses);
            out_.triangles = saturatingAdd(out_.triangles, saturatingMul(e.primitives, e.uses));
            out_.depth = std::max(out_.depth, e.depth + 1);
            if (e.node->isOfType(SoVRMLInline::getClassTypeId())) {
                out_.inlines.push_back({static_cast<SoVRMLInline*>(e.node), e.uses, e.depth});
            }
            for (int c : e.children) {
                entries_[c].uses = saturatingAdd(entries_[c].uses, e.uses);
                entries_[c].depth = std::max(entries_[c].depth, e.depth + 1);
            }
        }
    }

    std::vector<Entry> entries_;
    std::unordered_map<SoNode*, int> index_;
    std::vector<int> order_;  // each node after the nodes below it
    bool stateShapes_ = false;
    SceneCheck out_;
};

}  // namespace

SceneCheck checkScene(SoNode* scene) {
    if (scene == nullptr) {
        return {};
    }
    return Walk().run(scene);
}

}  // namespace vrml
