#include "vrml/scene/Navigator.h"

#include <Inventor/VRMLnodes/SoVRMLNavigationInfo.h>

#include <algorithm>
#include <cmath>

namespace vrml {
namespace {

constexpr int kClickSlop = 3;  // pixels a click may move before it is a drag

std::vector<std::string> strings(const SoMFString& field) {
    std::vector<std::string> out;
    for (int i = 0; i < field.getNum(); ++i) {
        out.emplace_back(field[i].getString());
    }
    return out;
}

SbVec3f rotated(const SbRotation& r, const SbVec3f& v) {
    SbVec3f out;
    r.multVec(v, out);
    return out;
}

}  // namespace

NavMode navModeFromTypes(const std::vector<std::string>& types) {
    for (const std::string& t : types) {
        if (t == "EXAMINE" || t == "ANY") {
            return NavMode::Examine;
        }
        if (t == "WALK") {
            return NavMode::Walk;
        }
        if (t == "FLY") {
            return NavMode::Fly;
        }
        if (t == "NONE") {
            return NavMode::None;
        }
    }
    return NavMode::Examine;
}

NavigationChoices navigationChoices(SoNode* node) {
    NavigationChoices choices;
    auto* info = static_cast<SoVRMLNavigationInfo*>(node);
    if (info == nullptr) {
        return choices;
    }
    choices.mode = navModeFromTypes(strings(info->type));
    choices.headlight = info->headlight.getValue() != FALSE;
    choices.speed = info->speed.getValue();
    choices.visibilityLimit = info->visibilityLimit.getValue();
    const SoMFFloat& size = info->avatarSize;
    float* parts[] = {&choices.avatar.radius, &choices.avatar.eye, &choices.avatar.step};
    for (int i = 0; i < std::min(size.getNum(), 3); ++i) {
        *parts[i] = size[i];
    }
    return choices;
}

std::string navModeName(NavMode mode) {
    switch (mode) {
        case NavMode::Examine:
            return "EXAMINE";
        case NavMode::Walk:
            return "WALK";
        case NavMode::Fly:
            return "FLY";
        case NavMode::None:
            return "NONE";
    }
    return "EXAMINE";
}

void Navigator::setWorld(const SbVec3f& center, float size, float speed) {
    center_ = center;
    size_ = (std::isfinite(size) && size > 1e-4f) ? size : 10.0f;
    speed_ = (std::isfinite(speed) && speed > 0) ? speed : 1.0f;
}

void Navigator::setViewport(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Navigator::press(QPoint pos, MouseButton, Qt::KeyboardModifiers) {
    last_ = pos;
    pressAt_ = pos;
    dragging_ = true;
    moved_ = false;
}

void Navigator::release() {
    dragging_ = false;
}

bool Navigator::drag(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, Pose& pose) {
    if (!dragging_ || mode_ == NavMode::None) {
        return false;
    }
    if (!moved_ && (pos - pressAt_).manhattanLength() <= kClickSlop) {
        return false;
    }
    moved_ = true;
    const float dx = static_cast<float>(pos.x() - last_.x()) / height_;
    const float dy = static_cast<float>(pos.y() - last_.y()) / height_;
    last_ = pos;
    const bool panning = (buttons & Qt::MiddleButton) || (mods & Qt::ShiftModifier);
    const bool zooming = (buttons & Qt::RightButton) != 0;
    if (panning) {
        pan(dx, dy, pose);
    } else if (zooming) {
        dolly(-dy * 2.0f, pose);
    } else if (mode_ == NavMode::Examine) {
        orbit(dx, dy, pose);
    } else if (mode_ == NavMode::Walk) {
        walk(-dy * size_, -dx * 2.0f, pose);
    } else {
        fly(-dy * size_, -dx * 2.0f, (mods & Qt::ControlModifier) ? -dy * 2.0f : 0.0f, pose);
    }
    return true;
}

bool Navigator::wheel(int angleDelta, Pose& pose) {
    if (mode_ == NavMode::None || angleDelta == 0) {
        return false;
    }
    dolly(static_cast<float>(angleDelta) / 1200.0f, pose);
    return true;
}

bool Navigator::key(int qtKey, Qt::KeyboardModifiers mods, Pose& pose) {
    if (mode_ == NavMode::None) {
        return false;
    }
    const float step = std::max(speed_ * 0.5f, size_ / 40.0f);
    const float turn = 0.08f;
    const bool shift = (mods & Qt::ShiftModifier) != 0;
    switch (qtKey) {
        case Qt::Key_Up:
        case Qt::Key_W:
            if (mode_ == NavMode::Examine) {
                dolly(0.1f, pose);
            } else {
                mode_ == NavMode::Fly ? fly(step, 0, 0, pose) : walk(step, 0, pose);
            }
            return true;
        case Qt::Key_Down:
        case Qt::Key_S:
            if (mode_ == NavMode::Examine) {
                dolly(-0.1f, pose);
            } else {
                mode_ == NavMode::Fly ? fly(-step, 0, 0, pose) : walk(-step, 0, pose);
            }
            return true;
        case Qt::Key_Left:
        case Qt::Key_A:
            if (shift) {
                pan(-0.05f, 0, pose);
            } else if (mode_ == NavMode::Examine) {
                orbit(-0.05f, 0, pose);
            } else {
                walk(0, turn, pose);
            }
            return true;
        case Qt::Key_Right:
        case Qt::Key_D:
            if (shift) {
                pan(0.05f, 0, pose);
            } else if (mode_ == NavMode::Examine) {
                orbit(0.05f, 0, pose);
            } else {
                walk(0, -turn, pose);
            }
            return true;
        case Qt::Key_PageUp:
            mode_ == NavMode::Examine ? orbit(0, -0.05f, pose) : pan(0, -0.05f, pose);
            return true;
        case Qt::Key_PageDown:
            mode_ == NavMode::Examine ? orbit(0, 0.05f, pose) : pan(0, 0.05f, pose);
            return true;
        default:
            return false;
    }
}

// Turns the camera around the world's centre: across the screen about the
// world's up axis, up and down about the camera's right axis.
void Navigator::orbit(float dx, float dy, Pose& pose) const {
    const SbRotation yaw(SbVec3f(0, 1, 0), -dx * 3.0f);
    const SbVec3f right = rotated(pose.orientation, SbVec3f(1, 0, 0));
    const SbRotation pitch(right, -dy * 3.0f);
    const SbRotation turn = pitch * yaw;
    pose.position = center_ + rotated(turn, pose.position - center_);
    pose.orientation = pose.orientation * turn;
}

// Moves along the view direction: towards the centre in proportion to the
// distance in EXAMINE, by the world's size otherwise.
void Navigator::dolly(float amount, Pose& pose) const {
    const SbVec3f dir = rotated(pose.orientation, SbVec3f(0, 0, -1));
    float dist = size_;
    if (mode_ == NavMode::Examine) {
        dist = std::max((center_ - pose.position).length(), size_ * 0.01f);
    }
    pose.position += dir * (amount * dist);
}

void Navigator::pan(float dx, float dy, Pose& pose) const {
    const SbVec3f right = rotated(pose.orientation, SbVec3f(1, 0, 0));
    const SbVec3f up = rotated(pose.orientation, SbVec3f(0, 1, 0));
    float dist = size_;
    if (mode_ == NavMode::Examine) {
        dist = std::max((center_ - pose.position).length(), size_ * 0.01f);
    }
    pose.position += (right * -dx + up * dy) * dist;
}

void Navigator::walk(float forward, float turn, Pose& pose) const {
    SbVec3f dir = rotated(pose.orientation, SbVec3f(0, 0, -1));
    dir[1] = 0;
    if (dir.normalize() > 0.0f) {
        pose.position += dir * forward;
    }
    if (turn != 0.0f) {
        pose.orientation = pose.orientation * SbRotation(SbVec3f(0, 1, 0), turn);
    }
}

void Navigator::fly(float forward, float turn, float pitch, Pose& pose) const {
    const SbVec3f dir = rotated(pose.orientation, SbVec3f(0, 0, -1));
    pose.position += dir * forward;
    if (turn != 0.0f) {
        pose.orientation = pose.orientation * SbRotation(SbVec3f(0, 1, 0), turn);
    }
    if (pitch != 0.0f) {
        const SbVec3f right = rotated(pose.orientation, SbVec3f(1, 0, 0));
        pose.orientation = pose.orientation * SbRotation(right, pitch);
    }
}

}  // namespace vrml
