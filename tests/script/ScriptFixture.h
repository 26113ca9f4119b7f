#pragma once
// A headless browser for worlds with scripts, and the fields of their nodes.
#include <Inventor/SbColor.h>
#include <Inventor/VRMLnodes/SoVRMLMaterial.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/nodes/SoNode.h>

#include <string>

#include "vrml/BrowserFixture.h"

namespace qvtest {

class ScriptFixture : public BrowserFixture {
  protected:
    template <typename T = SoNode>
    T* node(const std::string& name) const {
        return static_cast<T*>(SoNode::getByName(name.c_str()));
    }
    SbColor colour(const std::string& material) const {
        auto* m = node<SoVRMLMaterial>(material);
        return m == nullptr ? SbColor(-1, -1, -1) : m->diffuseColor.getValue();
    }
    SbVec3f translation(const std::string& transform) const {
        auto* t = node<SoVRMLTransform>(transform);
        return t == nullptr ? SbVec3f(-99, -99, -99) : t->translation.getValue();
    }
    // Texts of the warnings and messages so far that hold part.
    int said(vrml::BrowserEvent::Kind kind, const std::string& part) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.kind == kind && e.text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

}  // namespace qvtest
