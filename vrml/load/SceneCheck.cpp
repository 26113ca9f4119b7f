#include "vrml/load/SceneCheck.h"

#include <Inventor/VRMLnodes/SoVRMLGeometry.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoVertexShape.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "vrml/load/FaceIndices.h"
#include "vrml/load/GeometryCheck.h"
#include "vrml/load/IndexFields.h"
#include "vrml/load/StateShapeCheck.h"
#include "vrml/text/ExpansionTally.h"

namespace vrml {
namespace {

// What the walk does with nodes of a type, asked of the type system once.
struct TypeFacts {
    bool known = false;
    bool vrmlGeometry = false;
    bool stateShape = false;  // takes its points from the nodes before it
    bool indexed = false;
    bool isInline = false;
};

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
    struct Entry {
        SoNode* node = nullptr;
        std::uint64_t primitives = 0;
        std::uint64_t uses = 0;
        std::uint32_t firstChild = 0;  // into children_
        std::uint32_t childCount = 0;
        int depth = 0;
        bool done = false;
        bool isInline = false;
    };

    const TypeFacts& factsOf(SoType type) {
        const auto key = static_cast<std::size_t>(static_cast<std::uint16_t>(type.getKey()));
        if (key >= facts_.size()) {
            facts_.resize(std::max<std::size_t>(key + 1, SoType::getNumTypes()));
        }
        TypeFacts& f = facts_[key];
        if (!f.known) {
            f.known = true;
            f.vrmlGeometry = type.isDerivedFrom(SoVRMLGeometry::getClassTypeId());
            f.stateShape = type.isDerivedFrom(SoVertexShape::getClassTypeId());
            f.indexed = type.isDerivedFrom(SoIndexedShape::getClassTypeId());
            f.isInline = type.isDerivedFrom(SoVRMLInline::getClassTypeId());
        }
        return f;
    }

    // The node fields of the nodes whose fields these are (a Script's own).
    const std::vector<int>& nodeFieldsOf(SoNode* node) {
        const SoFieldData* data = node->getFieldData();
        const auto found = nodeFields_.find(data);
        if (found != nodeFields_.end()) {
            return found->second;
        }
        std::vector<int>& indices = nodeFields_[data];
        for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
            const SoField* f = data->getField(node, i);
            if (f->isOfType(SoSFNode::getClassTypeId()) ||
                f->isOfType(SoMFNode::getClassTypeId())) {
                indices.push_back(i);
            }
        }
        return indices;
    }

    // The nodes a node leads the engine's actions to: those of its node
    // fields, or, for a node without any (VRML 1.0 groups), its children. A
    // VRML97 group holds its children in both.
    void edgesOf(SoNode* node, std::vector<SoNode*>& out) {
        out.clear();
        const SoFieldData* data = node->getFieldData();
        for (int i : nodeFieldsOf(node)) {
            SoField* f = data->getField(node, i);
            if (f->isOfType(SoSFNode::getClassTypeId())) {
                if (SoNode* child = static_cast<SoSFNode*>(f)->getValue()) {
                    out.push_back(child);
                }
                continue;
            }
            auto* list = static_cast<SoMFNode*>(f);
            for (int k = 0; k < list->getNum(); ++k) {
                if (SoNode* child = (*list)[k]) {
                    out.push_back(child);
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

    int visit(SoNode* node) {
        const int id = static_cast<int>(entries_.size());
        const TypeFacts& facts = factsOf(node->getTypeId());
        // A node that one reference holds cannot be met again: only the
        // others are looked up. (Fresh from the parse, a VRML97 group holds
        // its children in its field alone.)
        if (node->getRefCount() > 1) {
            index_.emplace(node, id);
        }
        entries_.push_back(Entry{});
        entries_[id].node = node;
        entries_[id].isInline = facts.isInline;
        entries_[id].primitives = primitivesOf(node, facts);
        // One pair of buffers for each level of the walk, used again.
        if (level_ == buffers_.size()) {
            buffers_.emplace_back();
        }
        ++level_;
        auto& [edges, ids] = buffers_[level_ - 1];
        ids.clear();
        if (!facts.isInline) {
            edgesOf(node, edges);
            for (std::size_t k = 0; k < edges.size(); ++k) {
                SoNode* child = edges[k];
                const auto found = index_.find(child);
                const int childId = found == index_.end() ? visit(child) : found->second;
                if (entries_[childId].done) {
                    ids.push_back(childId);  // an open one would be a cycle: never followed
                }
            }
        }
        entries_[id].firstChild = static_cast<std::uint32_t>(children_.size());
        entries_[id].childCount = static_cast<std::uint32_t>(ids.size());
        children_.insert(children_.end(), ids.begin(), ids.end());
        --level_;
        entries_[id].done = true;
        order_.push_back(id);
        return id;
    }

    std::uint64_t primitivesOf(SoNode* node, const TypeFacts& facts) {
        if (facts.vrmlGeometry && isMendedGeometry(node)) {
            if (std::string w = mendGeometry(node); !w.empty()) {
                out_.warnings.push_back(std::move(w));
            }
            out_.geometry.push_back(node);
        }
        if (facts.vrmlGeometry) {
            return geometryPrimitives(node);
        }
        if (facts.stateShape) {
            stateShapes_ = true;
            if (facts.indexed) {
                return triangleCount(spanOf(static_cast<SoIndexedShape*>(node)->coordIndex));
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
            if (e.isInline) {
                out_.inlines.push_back({static_cast<SoVRMLInline*>(e.node), e.uses, e.depth});
            }
            for (std::uint32_t k = 0; k < e.childCount; ++k) {
                Entry& c = entries_[children_[e.firstChild + k]];
                c.uses = saturatingAdd(c.uses, e.uses);
                c.depth = std::max(c.depth, e.depth + 1);
            }
        }
    }

    std::vector<Entry> entries_;
    std::vector<int> children_;
    std::unordered_map<SoNode*, int> index_;
    std::vector<int> order_;  // each node after the nodes below it
    std::vector<TypeFacts> facts_;
    std::unordered_map<const SoFieldData*, std::vector<int>> nodeFields_;
    std::deque<std::pair<std::vector<SoNode*>, std::vector<int>>> buffers_;
    std::size_t level_ = 0;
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
