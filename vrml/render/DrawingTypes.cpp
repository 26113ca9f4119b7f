#include "vrml/render/DrawingTypes.h"

#include "vrml/render/ShapeColours.h"
#include "vrml/scene/ViewpointDefaults.h"

namespace vrml {

void installDrawingTypes() {
    installShapeColours();
    installViewpointDefaults();
}

}  // namespace vrml
