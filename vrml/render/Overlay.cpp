#include "vrml/render/Overlay.h"

#include <utility>

namespace vrml {
namespace {

constexpr int kShowMs = 4000;
constexpr const char* kLabelSeparator = " | ";
constexpr const char* kHeadlightOn = "headlight on";
constexpr const char* kHeadlightOff = "headlight off";

}  // namespace

Overlay::Overlay(Changed changed) : changed_(std::move(changed)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { show({}); });
}

void Overlay::show(const std::string& text) {
    text_ = text;
    if (!text.empty()) {
        timer_.start(kShowMs);
    }
    changed_();
}

void Overlay::setLabel(int which, const std::string& text, bool headlightOn) {
    if (which < 0 || which > 1) {
        return;
    }
    labels_[which] = text;
    std::string shown = labels_[0];
    if (!labels_[1].empty() && labels_[1] != shown) {
        shown += shown.empty() ? labels_[1] : kLabelSeparator + labels_[1];
    }
    const std::string light = headlightOn ? kHeadlightOn : kHeadlightOff;
    show(shown.empty() ? light : shown + " - " + light);
}

std::string Overlay::label(int which) const {
    return (which == 0 || which == 1) ? labels_[which] : std::string();
}

}  // namespace vrml
