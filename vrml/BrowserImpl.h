#pragma once
// The browser's rooms, one for each part of the running world, and what
// happens between them when a world arrives, a node is added, a viewpoint
// is bound or the camera moves. Browser's own calls go straight to a room.
#include <Inventor/SbBox3f.h>
#include <Inventor/nodes/SoSeparator.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vrml/Browser.h"
#include "vrml/load/WorldLoader.h"
#include "vrml/render/FrameSetup.h"
#include "vrml/render/Overlay.h"
#include "vrml/render/SceneDrawer.h"
#include "vrml/scene/AddedNodes.h"
#include "vrml/scene/Avatar.h"
#include "vrml/scene/Bindings.h"
#include "vrml/scene/Camera.h"
#include "vrml/scene/CameraControl.h"
#include "vrml/scene/Collider.h"
#include "vrml/scene/Navigator.h"
#include "vrml/scene/PointerInput.h"
#include "vrml/scene/ProximitySensors.h"
#include "vrml/scene/SceneGraph.h"
#include "vrml/scene/SceneParts.h"
#include "vrml/scene/SceneStats.h"
#include "vrml/scene/SceneWatch.h"
#include "vrml/scene/Tour.h"
#include "vrml/scene/VisibilitySensors.h"
#include "vrml/scene/WorldCameras.h"
#include "vrml/script/FrameRateMeter.h"
#include "vrml/script/ScriptHost.h"

class SoEvent;
class SoNode;

namespace vrml {

struct Browser::Impl {
    Impl(Browser& b, const BrowserSettings& s);
    ~Impl();

    Browser& self;
    const BrowserSettings& settings;

    // The rooms, each built from those before it.
    Camera camera;
    FrameSetup frame{camera};
    SceneGraph graph{camera, frame.setupNode(), frame.endNode()};
    AddedNodes added{graph.added()};
    Bindings bindings{bindingCallbacks()};
    CameraControl view{camera, bindings.viewpoints(), graph.root(), settings.transitionMs,
                       cameraCallbacks()};
    Tour tour{[this] { return view.tourLength(); }, [this](int i) { view.tourVisit(i); }};
    Navigator nav;
    Collider collider{graph.added(), graph.world()};
    ProximitySensors proximity;
    VisibilitySensors visibility;
    SceneWatch contentWatch{[this] { contentChanged(); }};
    WorldLoader loader;
    Avatar avatar;
    std::unique_ptr<SceneDrawer> drawer;
    PointerInput pointer{graph.root(), graph.avatar(), [this](SoEvent& e) { drawer->deliver(e); }};
    Overlay overlay{[this] { emit self.overlayChanged(); }};
    BrowserEventCallback callback;
    FrameRateMeter frameRate;
    ScriptHost scripts{settings.fetch, settings.scripts, scriptAccess()};

    // The world shown and the one on its way.
    std::string url;         // the world shown
    std::string loadingUrl;  // the world being loaded
    std::string bindAfterLoad;
    std::optional<ViewRecord> viewAfterReload;
    SceneRef world;
    int worldVersion = 2;
    std::vector<SceneRef> recorded;
    SceneParts parts;
    SceneStats worldStats;
    SbBox3f worldBox;
    NavigationChoices navigation;
    int width = 640;
    int height = 480;

    void redraw() { emit self.redrawNeeded(); }

    // --- report --------------------------------------------------------

    void report(BrowserEvent::Kind kind, const std::string& address, const std::string& text = {},
                std::int64_t received = 0, std::int64_t total = -1);
    WorldLoader::Events loaderEvents();
    Avatar::Events avatarEvents();
    Bindings::Callbacks bindingCallbacks();
    CameraControl::Callbacks cameraCallbacks();
    // What the world's scripts may have of the browser.
    ScriptBrowserAccess scriptAccess();

    // --- load ----------------------------------------------------------

    void load(const std::string& request);
    void documentLoaded(LoadedDocument doc);
    void installWorld(const LoadedDocument& doc, const std::string& address);
    // owner: the added node the Inline is in, 0 for the world.
    void inlineArrived(SoNode* scene, const ScriptOrigin& origin, std::uint64_t owner);
    void resourcesFinished();

    // --- the parts of the running world --------------------------------

    // Takes in a scene that joined the world; the caller starts its sensors.
    SceneInventory absorb(ScenePart& part, SoNode* scene, bool bindable);
    void forgetPart(ScenePart& part);

    // The engine's clock runs while this browser shows TimeSensors.
    void updateClock();

    // Nodes came or went: the box, and what navigation and clipping take
    // from it, and the lights that shine on everything.
    void sceneChanged();
    SbBox3f sceneBox() const;
    // Something in the world moved (a route, an animation): the clipping
    // planes keep all of it in view.
    void contentChanged();
    // The ProximitySensors see the viewer where they stand now.
    void findProximitySensors();
    // Most worlds have no VisibilitySensor: their scene is not walked for them.
    void findVisibilitySensors();
    // Before a frame is drawn: the VisibilitySensors look at the camera's
    // view, and what they start happens before the frame shows the world.
    void frameStarting();

    // --- bind ----------------------------------------------------------

    void forgetBindables();
    void navigationInfoBound(SoNode* node);

    // --- camera --------------------------------------------------------

    void cameraMoved();
    void fitClipping();
    // Only VRML 1.0 worlds have cameras of their own.
    std::optional<WorldCameraView> worldCamera() const;
    // The space the near plane needs in front of the viewer.
    float nearDistance() const { return navigation.avatar.radius * 0.5f; }
    void setViewport(int w, int h);

    // --- added nodes ---------------------------------------------------

    NodeHandle createFromString(const std::string& text);
    void addNode(NodeHandle handle);
    bool removeNode(NodeHandle handle);
    void recordViewpoint(const std::string& name);

    // --- avatar --------------------------------------------------------

    // The avatar's lights and clock count while it is shown; its viewpoints
    // and backgrounds never bind.
    void showAvatar();
    void avatarArrived(SoNode* figure);

    // --- navigate ------------------------------------------------------

    void followLink(const std::string& target);

    // A drag, the wheel or a key moved the camera: WALK and FLY stay out
    // of the geometry, WALK on the ground.
    void navigated(const Pose& p);
};

}  // namespace vrml
