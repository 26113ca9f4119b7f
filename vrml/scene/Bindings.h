#pragma once
// The binding stacks of a world, one for each kind of bindable node
// (Viewpoint, NavigationInfo, Background, Fog): which stack a node joins,
// and the first of each kind bound when a world is shown. Each stack tells
// its own callback which node is bound now.
#include "vrml/scene/BindStack.h"

class SoNode;

namespace vrml {

class Bindings {
  public:
    struct Callbacks {
        BindStack::Changed viewpoint;
        BindStack::Changed navigationInfo;
        BindStack::Changed background;
        BindStack::Changed fog;
    };
    explicit Bindings(Callbacks callbacks);

    BindStack& viewpoints() { return viewpoints_; }
    const BindStack& viewpoints() const { return viewpoints_; }

    // The stack of a node's kind; null for a node that does not bind.
    BindStack* stackFor(SoNode* node);
    // A node joins its stack once; a node that does not bind is left alone.
    void join(SoNode* node);
    void forget(SoNode* node);
    void clear();
    // Binds the first node each stack knows; without a NavigationInfo its
    // callback hears null, so the defaults apply.
    void bindFirst();

  private:
    BindStack::Changed navigationInfoChanged_;
    BindStack viewpoints_;
    BindStack navigationInfos_;
    BindStack backgrounds_;
    BindStack fogs_;
};

}  // namespace vrml
