#include "vrml/scene/BindStack.h"

#include <Inventor/SbTime.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <algorithm>

namespace vrml {

BindFields bindFieldsOf(SoNode* node) {
    BindFields f;
    if (node == nullptr) {
        return f;
    }
    f.setBind = dynamic_cast<SoSFBool*>(node->getField("set_bind"));
    f.isBound = dynamic_cast<SoSFBool*>(node->getField("isBound"));
    f.bindTime = dynamic_cast<SoSFTime*>(node->getField("bindTime"));
    return f;
}

struct BindStack::Entry {
    BindStack* owner = nullptr;
    SoNode* node = nullptr;
    std::unique_ptr<SoFieldSensor> sensor;
};

BindStack::BindStack(Changed changed) : changed_(std::move(changed)) {}

BindStack::~BindStack() {
    clear();
}

void BindStack::add(SoNode* node) {
    if (node == nullptr || knows(node)) {
        return;
    }
    auto e = std::make_unique<Entry>();
    e->owner = this;
    e->node = node;
    node->ref();
    if (SoSFBool* setBind = bindFieldsOf(node).setBind) {
        e->sensor = std::make_unique<SoFieldSensor>(&BindStack::setBindChanged, e.get());
        e->sensor->setPriority(0);  // every event, at once
        e->sensor->attach(setBind);
    }
    entries_.push_back(std::move(e));
}

void BindStack::forget(SoNode* node) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [node](const auto& e) { return e->node == node; });
    if (it == entries_.end()) {
        return;
    }
    SoNode* previous = bound();
    removeFromStack(node);
    (*it)->sensor.reset();
    entries_.erase(it);
    if (previous != bound()) {
        notifyBound(previous);
    }
    node->unref();
}

void BindStack::clear() {
    stack_.clear();
    for (auto& e : entries_) {
        e->sensor.reset();
        e->node->unref();
    }
    entries_.clear();
}

bool BindStack::knows(const SoNode* node) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [node](const auto& e) { return e->node == node; });
}

const std::vector<SoNode*>& BindStack::known() const {
    knownCache_.clear();
    for (const auto& e : entries_) {
        knownCache_.push_back(e->node);
    }
    return knownCache_;
}

void BindStack::bind(SoNode* node) {
    if (!knows(node)) {
        return;
    }
    SoNode* previous = bound();
    if (previous == node) {
        return;
    }
    removeFromStack(node);
    stack_.push_back(node);
    notifyBound(previous);
}

void BindStack::unbind(SoNode* node) {
    SoNode* previous = bound();
    removeFromStack(node);
    if (previous != bound()) {
        notifyBound(previous);
    }
}

void BindStack::removeFromStack(SoNode* node) {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), node), stack_.end());
}

// Sends isBound FALSE to the node that lost the top and TRUE with the time to
// the new top, then tells the owner.
void BindStack::notifyBound(SoNode* previous) {
    updating_ = true;
    if (previous != nullptr) {
        if (SoSFBool* isBound = bindFieldsOf(previous).isBound) {
            isBound->setValue(FALSE);
        }
    }
    if (SoNode* top = bound()) {
        const BindFields f = bindFieldsOf(top);
        if (f.isBound != nullptr) {
            f.isBound->setValue(TRUE);
        }
        if (f.bindTime != nullptr) {
            f.bindTime->setValue(SbTime::getTimeOfDay());
        }
    }
    updating_ = false;
    if (changed_) {
        changed_(bound());
    }
}

void BindStack::setBindChanged(void* data, SoSensor* sensor) {
    auto* e = static_cast<Entry*>(data);
    auto* field = static_cast<SoSFBool*>(static_cast<SoFieldSensor*>(sensor)->getAttachedField());
    if (field == nullptr || e->owner->updating_) {
        return;
    }
    if (field->getValue()) {
        e->owner->bind(e->node);
    } else {
        e->owner->unbind(e->node);
    }
}

}  // namespace vrml
