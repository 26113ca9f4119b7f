#include "scene/SceneBox.h"

#include "control/VrmlControl.h"

SceneBox g_sceneBox;

SceneExtents ExtentsOf(const SceneBox& box) {
    return SceneExtents{box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
}

SceneExtents QuerySceneBox(CVrmlControl& control) {
    SceneBox& b = g_sceneBox;
    control.GetBoundingBox(NodeHandle{}, 0, &b.minX, &b.minY, &b.minZ, &b.maxX, &b.maxY, &b.maxZ);
    return ExtentsOf(b);
}
