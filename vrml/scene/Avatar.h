#pragma once
// The avatar: a world fetched from its own URL that stands in front of the
// camera while avatar mode is on, its feet at the floor below the eye,
// turning with the camera. It takes the URL and the mode and gives the
// figure to show.
#include <functional>
#include <string>

#include "vrml/load/LoadLimits.h"
#include "vrml/load/WorldLoader.h"
#include "vrml/scene/Camera.h"

class SoNode;
class SoTransform;

namespace vrml {

class Avatar {
  public:
    struct Events {
        std::function<void(const std::string& text)> warning;
        std::function<void()> changed;                // a resource of the figure arrived
        std::function<void(SoNode* figure)> arrived;  // a new figure, or null for none
    };
    Avatar(const LoadLimits& limits, Events events);
    ~Avatar();
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;

    bool mode() const { return mode_; }
    void setMode(bool on) { mode_ = on; }
    const std::string& url() const { return url_; }
    // Fetches the figure at address; an empty address means none.
    void load(const std::string& address);
    void cancel();
    // The figure to show: while the mode is on and a figure has arrived.
    SoNode* shown() const { return mode_ && scene_ ? scene_.get() : nullptr; }

  private:
    Events events_;
    WorldLoader loader_;
    bool mode_ = false;
    std::string url_;
    SceneRef scene_;
};

// Stands the figure under place in front of the camera, turned with it on
// the level, its feet eye metres below the eye.
void placeAvatar(SoTransform* place, const Pose& camera, float eye);

}  // namespace vrml
