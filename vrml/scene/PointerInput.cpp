#include "vrml/scene/PointerInput.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>

#include <utility>

#include "vrml/scene/PointerSensors.h"

namespace vrml {
namespace {

constexpr float kPickRadius = 2.0f;  // pixels

}  // namespace

PointerInput::PointerInput(SoNode* root, SoNode* avatar, Deliver deliver)
    : root_(root), avatar_(avatar), deliver_(std::move(deliver)) {}

// The nearest thing of the world or the added nodes under the pointer; the
// avatar is never in the way.
SoPath* PointerInput::pickPath(QPoint pos, SoRayPickAction& pick) const {
    pick.setPoint(SbVec2s(static_cast<short>(pos.x()), static_cast<short>(height_ - 1 - pos.y())));
    pick.setRadius(kPickRadius);
    // Every hit is asked for only when the nearest is the avatar: a world of
    // many copies in one place would make that list huge.
    pick.setPickAll(FALSE);
    pick.apply(root_);
    const SoPickedPoint* nearest = pick.getPickedPoint();
    if (nearest == nullptr || !nearest->getPath()->containsNode(avatar_)) {
        return nearest == nullptr ? nullptr : nearest->getPath();
    }
    pick.setPickAll(TRUE);
    pick.apply(root_);
    const SoPickedPointList& hits = pick.getPickedPointList();
    for (int i = 0; i < hits.getLength(); ++i) {
        SoPath* path = hits[i]->getPath();
        if (!path->containsNode(avatar_)) {
            return path;
        }
    }
    return nullptr;
}

SoVRMLAnchor* PointerInput::anchorAt(QPoint pos) const {
    SoRayPickAction pick(SbViewportRegion(width_, height_));
    SoPath* path = pickPath(pos, pick);
    if (path == nullptr) {
        return nullptr;
    }
    for (int i = path->getLength() - 1; i >= 0; --i) {
        SoNode* n = path->getNode(i);
        if (n->isOfType(SoVRMLAnchor::getClassTypeId())) {
            return static_cast<SoVRMLAnchor*>(n);
        }
    }
    return nullptr;
}

bool PointerInput::sensorAt(QPoint pos) const {
    SoRayPickAction pick(SbViewportRegion(width_, height_));
    SoPath* path = pickPath(pos, pick);
    return path != nullptr && pathHasPointerSensor(path);
}

void PointerInput::send(SoEvent& event, QPoint pos) {
    event.setPosition(
        SbVec2s(static_cast<short>(pos.x()), static_cast<short>(height_ - 1 - pos.y())));
    event.setTime(SbTime::getTimeOfDay());
    deliver_(event);
}

bool PointerInput::press(QPoint pos, MouseButton button) {
    grabbed_ = button == MouseButton::Left && sensorAt(pos);
    if (grabbed_) {
        SoMouseButtonEvent ev;
        ev.setButton(SoMouseButtonEvent::BUTTON1);
        ev.setState(SoButtonEvent::DOWN);
        send(ev, pos);
    }
    return grabbed_;
}

void PointerInput::move(QPoint pos) {
    SoLocation2Event ev;
    send(ev, pos);
}

bool PointerInput::release(QPoint pos) {
    if (!grabbed_) {
        return false;
    }
    SoMouseButtonEvent ev;
    ev.setButton(SoMouseButtonEvent::BUTTON1);
    ev.setState(SoButtonEvent::UP);
    send(ev, pos);
    grabbed_ = false;
    return true;
}

bool PointerInput::hover(QPoint pos) {
    SoVRMLAnchor* anchor = anchorAt(pos);
    std::string link;
    if (anchor != nullptr && anchor->url.getNum() > 0) {
        link = anchor->url[0].getString();
        const std::string description = anchor->description.getValue().getString();
        if (!description.empty()) {
            link = description + " (" + link + ")";
        }
    }
    if (link == hoverLink_) {
        return false;
    }
    hoverLink_ = link;
    return true;
}

std::string PointerInput::linkAt(QPoint pos) const {
    SoVRMLAnchor* anchor = anchorAt(pos);
    if (anchor == nullptr || anchor->url.getNum() == 0) {
        return {};
    }
    return anchor->url[0].getString();
}

}  // namespace vrml
