#pragma once
// Parses VRML text with the scene engine and measures the scene, as a load
// would; header-only, for test programs that link the engine.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>

namespace qvtest {

struct EngineParse {
    bool scene = false;      // the engine returned a scene
    bool emptyBox = true;    // its bounding box is empty
    int children = 0;        // top-level nodes
    std::string firstError;  // the engine's first read error
};

inline void collectReadError(const SoError* error, void* data) {
    auto* first = static_cast<std::string*>(data);
    if (first->empty()) {
        *first = error->getDebugString().getString();
    }
}

// version 1 reads VRML 1.0, anything else VRML97.
inline EngineParse parseWithEngine(const std::string& text, int version) {
    EngineParse out;
    SoErrorCB* const oldHandler = SoReadError::getHandlerCallback();
    void* const oldData = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback(&collectReadError, &out.firstError);
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoGroup* root = version == 1 ? static_cast<SoGroup*>(SoDB::readAll(&in))
                                 : static_cast<SoGroup*>(SoDB::readAllVRML(&in));
    SoReadError::setHandlerCallback(oldHandler, oldData);
    if (root == nullptr) {
        return out;
    }
    root->ref();
    out.scene = true;
    out.children = root->getNumChildren();
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(root);
    out.emptyBox = box.getBoundingBox().isEmpty();
    root->unref();
    return out;
}

}  // namespace qvtest
