#include "vrml/render/PointNormalFaceSet.h"

#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <algorithm>

#include "vrml/load/FaceSetLists.h"
#include "vrml/render/PointNormals.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

// Below this many indices the engine's own normals cost little.
constexpr int kFewestIndices = 65536;

// Sets a node field without telling anyone: the browser's normals change
// nothing that the world can see, and are never written.
void setQuietly(SoSFNode& field, SoNode* node) {
    const SbBool notifying = field.isNotifyEnabled();
    field.enableNotify(FALSE);
    field.setValue(node);
    field.setDefault(TRUE);
    field.enableNotify(notifying);
}

}  // namespace

// What tells the node that its normals no longer fit: its points, faces or
// normal field changed. Sensors of the first priority are called at once.
struct PointNormalFaceSet::Watch {
    SoFieldSensor points;
    SoFieldSensor faces;
    SoFieldSensor normal;

    explicit Watch(PointNormalFaceSet* node)
        : points(&PointNormalFaceSet::geometryChanged, node),
          faces(&PointNormalFaceSet::geometryChanged, node),
          normal(&PointNormalFaceSet::normalChanged, node) {
        for (SoFieldSensor* s : {&points, &faces, &normal}) {
            s->setPriority(0);
        }
        points.attach(&node->coord);
        faces.attach(&node->coordIndex);
        normal.attach(&node->normal);
    }
};

SO_NODE_SOURCE(PointNormalFaceSet);

void PointNormalFaceSet::initClass() {
    SO_NODE_INIT_CLASS(PointNormalFaceSet, SoVRMLIndexedFaceSet, "VRMLIndexedFaceSet");
}

PointNormalFaceSet::PointNormalFaceSet() {
    SO_NODE_CONSTRUCTOR(PointNormalFaceSet);
    isBuiltIn = TRUE;  // written as a plain IndexedFaceSet
}

PointNormalFaceSet::~PointNormalFaceSet() {
    watch_.reset();
    if (made_ != nullptr) {
        made_->unref();
    }
}

bool PointNormalFaceSet::madeNormals() const {
    return made_ != nullptr && normal.getValue() == made_;
}

bool PointNormalFaceSet::wantsNormals() const {
    const SoNode* points = coord.getValue();
    return !tried_ && normal.getValue() == nullptr && normalPerVertex.getValue() &&
           coordIndex.getNum() >= kFewestIndices && points != nullptr &&
           points->isOfType(SoVRMLCoordinate::getClassTypeId());
}

void PointNormalFaceSet::makeNormals(const std::function<bool()>& pause) {
    watchGeometry();
    const SoMFVec3f& points = static_cast<const SoVRMLCoordinate*>(coord.getValue())->point;
    FaceSetGeometry geometry;
    geometry.points = points.getValues(0);
    geometry.numPoints = points.getNum();
    geometry.index = coordIndex.getValues(0);
    geometry.numIndices = coordIndex.getNum();
    geometry.creaseAngle = creaseAngle.getValue();
    geometry.ccw = ccw.getValue() != FALSE;
    bool stopped = false;
    auto* normals = new BrowserNormal;
    normals->ref();
    normals->vector.setNum(geometry.numPoints);
    const PointNormalsMade made = normalsPerPoint(geometry, normals->vector.startEditing(), [&] {
        stopped = pause && !pause();
        return !stopped;
    });
    normals->vector.finishEditing();
    tried_ = !stopped;
    if (made.made) {
        everyPointUsed_ = made.everyPointUsed;
        showNormals(normals);
    }
    normals->unref();
}

void PointNormalFaceSet::showNormals(BrowserNormal* normals) {
    normals->ref();
    made_ = normals;
    setQuietly(normal, normals);
}

void PointNormalFaceSet::watchGeometry() {
    if (!watch_) {
        watch_ = std::make_unique<Watch>(this);
    }
}

// The points or faces changed: the normals made for them go, and are made
// anew before the next frame.
void PointNormalFaceSet::geometryChanged(void* self, SoSensor*) {
    auto* node = static_cast<PointNormalFaceSet*>(self);
    node->tried_ = false;
    BrowserNormal* made = node->made_;
    if (made == nullptr) {
        return;
    }
    node->made_ = nullptr;
    if (node->normal.getValue() == made) {
        setQuietly(node->normal, nullptr);
    }
    made->unref();
}

// The world gave normals of its own, or took them away.
void PointNormalFaceSet::normalChanged(void* self, SoSensor*) {
    auto* node = static_cast<PointNormalFaceSet*>(self);
    if (node->made_ != nullptr && node->normal.getValue() != node->made_) {
        node->made_->unref();
        node->made_ = nullptr;
        node->tried_ = false;
    }
}

SbBool PointNormalFaceSet::readInstance(SoInput* in, unsigned short flags) {
    const FaceSetReading reading;
    const SbBool ok = SoVRMLIndexedFaceSet::readInstance(in, flags);
    if (ok) {
        reading.finish(*this);
    }
    // Nodes of a PROTO's body are copied into each instance, which makes its own.
    if (ok && in->getCurrentProto() == nullptr && wantsNormals()) {
        makeNormals([] { return betweenSlices(); });
    }
    return ok;
}

void PointNormalFaceSet::GLRender(SoGLRenderAction* action) {
    if (wantsNormals()) {
        makeNormals({});
    }
    SoVRMLIndexedFaceSet::GLRender(action);
}

void PointNormalFaceSet::generatePrimitives(SoAction* action) {
    if (wantsNormals()) {
        makeNormals({});
    }
    SoVRMLIndexedFaceSet::generatePrimitives(action);
}

void PointNormalFaceSet::computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) {
    if (!madeNormals() || !everyPointUsed_) {
        SoVRMLIndexedFaceSet::computeBBox(action, box, center);
        return;
    }
    const SoMFVec3f& points = static_cast<const SoVRMLCoordinate*>(coord.getValue())->point;
    const SbVec3f* p = points.getValues(0);
    SbVec3f lo = p[0];
    SbVec3f hi = p[0];
    for (int i = 1; i < points.getNum(); ++i) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[i][k]);
            hi[k] = std::max(hi[k], p[i][k]);
        }
    }
    box.setBounds(lo, hi);
    center = box.getCenter();
}

SoChildList* PointNormalFaceSet::getChildren() const {
    SoChildList* all = SoVRMLIndexedFaceSet::getChildren();
    const int count = all == nullptr ? 0 : all->getLength();
    auto browsers = [all](int i) { return (*all)[i]->isOfType(BrowserNormal::getClassTypeId()); };
    int first = 0;
    while (first < count && !browsers(first)) {
        ++first;
    }
    if (first == count) {
        return all;
    }
    shown_.truncate(0);
    for (int i = 0; i < count; ++i) {
        if (!browsers(i)) {
            shown_.append((*all)[i]);
        }
    }
    return &shown_;
}

void PointNormalFaceSet::copyContents(const SoFieldContainer* from, SbBool copyConnections) {
    SoVRMLIndexedFaceSet::copyContents(from, copyConnections);
    if (from->isOfType(getClassTypeId()) &&
        static_cast<const PointNormalFaceSet*>(from)->madeNormals()) {
        setQuietly(normal, nullptr);  // the copy makes its own
    }
}

}  // namespace vrml
