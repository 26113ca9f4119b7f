#pragma once
// The world's bounding box as last read from the control, and the extents
// the light and the ground are sized from.
class CVrmlControl;

// Minimum x, y, z, then maximum x, y, z: the argument order of GetBoundingBox.
struct SceneBox {
    float minX = 0;
    float minY = 0;
    float minZ = 0;
    float maxX = 0;
    float maxY = 0;
    float maxZ = 0;
};

extern SceneBox g_sceneBox;

struct SceneExtents {
    float ex = 0;
    float ey = 0;
    float ez = 0;
};

SceneExtents ExtentsOf(const SceneBox& box);

// Refills g_sceneBox with the whole world's box (fields the control leaves
// alone keep their values) and returns its extents.
SceneExtents QuerySceneBox(CVrmlControl& control);
