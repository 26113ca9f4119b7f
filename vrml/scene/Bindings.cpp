#include "vrml/scene/Bindings.h"

#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLFog.h>
#include <Inventor/VRMLnodes/SoVRMLNavigationInfo.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>

#include <utility>

namespace vrml {

Bindings::Bindings(Callbacks callbacks)
    : navigationInfoChanged_(callbacks.navigationInfo),
      viewpoints_(std::move(callbacks.viewpoint)),
      navigationInfos_(std::move(callbacks.navigationInfo)),
      backgrounds_(std::move(callbacks.background)),
      fogs_(std::move(callbacks.fog)) {}

BindStack* Bindings::stackFor(SoNode* node) {
    if (node->isOfType(SoVRMLViewpoint::getClassTypeId())) {
        return &viewpoints_;
    }
    if (node->isOfType(SoVRMLNavigationInfo::getClassTypeId())) {
        return &navigationInfos_;
    }
    if (node->isOfType(SoVRMLBackground::getClassTypeId())) {
        return &backgrounds_;
    }
    if (node->isOfType(SoVRMLFog::getClassTypeId())) {
        return &fogs_;
    }
    return nullptr;
}

void Bindings::join(SoNode* node) {
    if (BindStack* stack = stackFor(node); stack != nullptr && !stack->knows(node)) {
        stack->add(node);
    }
}

void Bindings::forget(SoNode* node) {
    if (BindStack* stack = stackFor(node)) {
        stack->forget(node);
    }
}

void Bindings::clear() {
    viewpoints_.clear();
    navigationInfos_.clear();
    backgrounds_.clear();
    fogs_.clear();
}

void Bindings::bindFirst() {
    for (BindStack* stack : {&navigationInfos_, &backgrounds_, &fogs_, &viewpoints_}) {
        const std::vector<SoNode*> known = stack->known();
        if (!known.empty()) {
            stack->bind(known.front());
        }
    }
    if (navigationInfos_.bound() == nullptr) {
        navigationInfoChanged_(nullptr);
    }
}

}  // namespace vrml
