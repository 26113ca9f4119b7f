#pragma once
// The top of vrml/: what the rest of the program uses. A world passes the
// stages fetch, text, load, scene, then render (drawn), write (saved) and
// script (its Scripts run).
//
// The VRML97 browser: loads worlds, keeps the running scene, the camera and
// the modes. Works without a window; a BrowserWidget draws it.
#include <QObject>
#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vrml/BrowserEvent.h"
#include "vrml/BrowserSettings.h"
#include "vrml/NodeHandle.h"
#include "vrml/render/FrameSource.h"
#include "vrml/scene/HostTypes.h"

class SoNode;
class SoSeparator;

namespace vrml {

// Minimum x, y, z, then maximum x, y, z.
using BoxRecord = std::array<float, 6>;

class Browser : public QObject, public FrameSource {
    Q_OBJECT
  public:
    explicit Browser(BrowserSettings settings = {}, QObject* parent = nullptr);
    ~Browser() override;

    void setEventCallback(BrowserEventCallback callback);
    const BrowserSettings& settings() const { return settings_; }

    // Loading. load() returns at once; the event callback tells how it goes.
    void load(const std::string& urlOrPath);
    const std::string& url() const;  // the world now shown; empty before the first
    bool isLoading() const;
    bool isBusy() const;  // loading, or resources of the shown world still arriving

    // Nodes added to the running world.
    NodeHandle createFromString(const std::string& text);
    void addNode(NodeHandle node);
    bool removeNode(NodeHandle node);
    std::string describeNode(NodeHandle node) const;
    void setNodeName(NodeHandle node, const std::string& name);
    NodeHandle nodeByName(const std::string& name) const;
    BoxRecord boundingBox() const;

    // Camera.
    ViewRecord camera() const;
    void setCamera(const ViewRecord& view);
    std::string viewpointName() const;
    std::vector<std::string> viewpointNames() const;
    bool bindViewpoint(const std::string& name);  // description or DEF name
    void recordViewpoint(const std::string& name);

    // Modes.
    std::string renderMode() const;
    void setRenderMode(const std::string& mode);
    short headlight() const;
    void setHeadlight(short on);
    bool tourPlaying() const;
    void setTourPlaying(bool play);
    bool avatarMode() const;
    void setAvatarMode(bool on);
    void setAvatarUrl(const std::string& url);
    const std::string& avatarUrl() const;
    std::string navigationType() const;  // "EXAMINE", "WALK", "FLY" or "NONE"
    void setNavigationType(const std::string& type);
    bool invokeOption(bool on);
    void setWorldLabel(int which, const std::string& text);  // 0: A, 1: B
    std::string worldLabel(int which) const;
    std::string overlayText() const override;  // the short text the widget shows over the view

    // Writing the world as shown.
    bool save(const std::string& path, std::string* error = nullptr);

    // Drawing and input, used by the widget.
    SoNode* renderRoot() const;
    void setViewportSize(int width, int height) override;
    void setRenderCacheContext(std::uint32_t context) override;
    void renderFrame() override;  // draws into the current OpenGL context
    void mousePress(QPoint pos, MouseButton button, Qt::KeyboardModifiers mods);
    void mouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void mouseRelease(QPoint pos, MouseButton button, Qt::KeyboardModifiers mods);
    void wheel(QPoint pos, int angleDelta);
    bool keyPress(int qtKey, Qt::KeyboardModifiers mods);
    bool keyRelease(int qtKey);
    bool isOverLink() const;

  signals:
    void redrawNeeded();
    void overlayChanged();

  private:
    struct Impl;
    BrowserSettings settings_;
    std::unique_ptr<Impl> d_;
};

}  // namespace vrml
