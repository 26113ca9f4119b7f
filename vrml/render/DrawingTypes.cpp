#include "vrml/render/DrawingTypes.h"

#include "vrml/render/DrawnText.h"
#include "vrml/render/FaceColourGrid.h"
#include "vrml/render/ScopedLights.h"
#include "vrml/render/ShapeColours.h"
#include "vrml/scene/ProximitySensors.h"
#include "vrml/scene/ViewpointDefaults.h"
#include "vrml/scene/VisibilitySensors.h"
#include "vrml/scene/WorldCameras.h"

namespace vrml {

void installDrawingTypes() {
    installShapeColours();
    installFaceColourGrid();
    installScopedLights();
    installDrawnText();
    installViewpointDefaults();
    installProximitySensors();
    installVisibilitySensors();
    installWorldCameras();
}

}  // namespace vrml
