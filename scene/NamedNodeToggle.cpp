#include "scene/NamedNodeToggle.h"

void ToggleNamedNode(CVrmlControl& control, const std::string& name, NodeHandle& slot,
                     const std::function<std::string()>& buildText) {
    slot = control.GetNodeByName(name);
    if (!control.DescribeNode(slot).empty()) {
        slot = control.GetNodeByName(name);
        control.RemoveNode(slot);
        return;
    }
    slot = control.CreateVrmlFromString(buildText());
    control.AddNode(slot);
    control.SetNodeName(slot, name);
}
