#include "vrml/Browser.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLNavigationInfo.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "vrml/Engine.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/WorldLoader.h"
#include "vrml/render/EngineTypes.h"
#include "vrml/render/SceneGraph.h"
#include "vrml/scene/BindStack.h"
#include "vrml/scene/Camera.h"
#include "vrml/scene/CameraAnimator.h"
#include "vrml/scene/Navigator.h"
#include "vrml/scene/NodeRegistry.h"
#include "vrml/scene/PointerSensors.h"
#include "vrml/scene/SceneInventory.h"
#include "vrml/scene/SceneStats.h"
#include "vrml/scene/TimeSensors.h"
#include "vrml/scene/Tour.h"
#include "vrml/scene/ViewpointFollower.h"
#include "vrml/text/LoadSlices.h"
#include "vrml/write/WorldWriter.h"

namespace vrml {
namespace {

constexpr const char* kModeGouraud = "Gouraud";
constexpr int kLabelShowMs = 4000;
constexpr float kAvatarDistance = 3.0f;
constexpr int kBoxNodeByNode = 256;  // top-level nodes from which the box is taken node by node

std::vector<std::string> strings(const SoMFString& field) {
    std::vector<std::string> out;
    for (int i = 0; i < field.getNum(); ++i) {
        out.emplace_back(field[i].getString());
    }
    return out;
}

SbRotation yawOnly(const SbRotation& r) {
    SbVec3f dir;
    r.multVec(SbVec3f(0, 0, -1), dir);
    dir[1] = 0;
    if (dir.normalize() == 0.0f) {
        return SbRotation::identity();
    }
    return SbRotation(SbVec3f(0, 0, -1), dir);
}

}  // namespace

struct Browser::Impl {
    Browser& self;
    const BrowserSettings& settings;
    Camera camera;
    SceneGraph graph{camera};
    NodeRegistry registry;
    BindStack viewpoints{[this](SoNode* n) { viewpointBound(n); }};
    BindStack navInfos{[this](SoNode* n) { navInfoBound(n); }};
    BindStack backgrounds{
        [this](SoNode* n) { graph.setBoundBackground(static_cast<BoundBackground*>(n)); }};
    BindStack fogs{[this](SoNode* n) { graph.setBoundFog(static_cast<BoundFog*>(n)); }};
    CameraAnimator animator;
    ViewpointFollower follower{
        [this](const Pose& from, const Pose& to) { boundViewpointMoved(from, to); }};
    Tour tour{[this] { return tourLength(); }, [this](int i) { tourVisit(i); }};
    Navigator nav;
    WorldLoader loader;
    WorldLoader avatarLoader;
    SoSceneManager* sceneManager = new SoSceneManager;
    BrowserEventCallback callback;

    std::string url;         // the world shown
    std::string loadingUrl;  // the world being loaded
    std::string bindAfterLoad;
    std::optional<ViewRecord> viewAfterReload;
    SceneRef world;
    int worldVersion = 2;
    std::vector<SceneRef> recorded;

    // What each part of the shown scene brought: the world (with its
    // Inlines), each added node, the avatar.
    struct Part {
        std::vector<SceneRef> bindables;
        std::vector<SceneRef> lights;
        std::size_t timeSensors = 0;
    };
    Part worldPart;
    std::map<std::uint64_t, Part> addedParts;
    Part avatarPart;
    SceneStats worldStats;
    std::string boundName;
    Pose entryPose;
    SbBox3f worldBox;

    NavMode worldNavMode = NavMode::Examine;
    float avatarEye = 1.6f;
    float avatarRadius = 0.25f;
    float visibilityLimit = 0.0f;
    float speed = 1.0f;

    bool avatarMode = false;
    std::string avatarUrl;
    SceneRef avatarScene;

    std::string labels[2];
    std::string overlay;
    QTimer overlayTimer;

    int width = 640;
    int height = 480;
    QPoint lastPointer;
    bool sensorGrab = false;  // the press went to a pointing sensor
    std::string hoverUrl;

    Impl(Browser& b, const BrowserSettings& s)
        : self(b), settings(s), loader(s, loaderEvents()), avatarLoader(s, avatarEvents()) {
        sceneManager->setSceneGraph(graph.root());
        sceneManager->setRenderCallback(&Impl::renderRequested, this);
        sceneManager->setBackgroundColor(SbColor(0, 0, 0));
        sceneManager->activate();
        setViewport(width, height);
        tour.setStayMs(s.transitionMs + s.tourPauseMs);
        overlayTimer.setSingleShot(true);
        QObject::connect(&overlayTimer, &QTimer::timeout, &self, [this] { setOverlay({}); });
        graph.setRenderMode(kModeGouraud);
        applyPose(camera.pose());
    }

    ~Impl() {
        useClock(this, false);
        tour.stop();
        animator.stop();
        loader.cancel();
        loader.cancelResources();
        avatarLoader.cancel();
        avatarLoader.cancelResources();
        sceneManager->deactivate();
        sceneManager->setSceneGraph(nullptr);
        delete sceneManager;
        forgetBindables();
    }

    WorldLoader::Events loaderEvents() {
        WorldLoader::Events e;
        e.progress = [this](std::int64_t received, std::int64_t total) {
            emitEvent(BrowserEvent::Kind::Progress, loadingUrl.empty() ? url : loadingUrl, {},
                      received, total);
        };
        e.warning = [this](const std::string& w) {
            emitEvent(BrowserEvent::Kind::Warning, url, w);
        };
        e.changed = [this] { emit self.redrawNeeded(); };
        e.inlineArrived = [this](SoNode* scene) {
            const SceneInventory inv = absorb(worldPart, scene, true);
            addStats(worldStats, inv.stats);
            startTimeSensors(inv.timeSensors);
            sceneChanged();
        };
        e.finished = [this] { resourcesFinished(); };
        return e;
    }

    WorldLoader::Events avatarEvents() {
        WorldLoader::Events e;
        e.warning = [this](const std::string& w) {
            emitEvent(BrowserEvent::Kind::Warning, avatarUrl, w);
        };
        e.changed = [this] { self.redrawNeeded(); };
        return e;
    }

    void emitEvent(BrowserEvent::Kind kind, const std::string& address,
                   const std::string& text = {}, std::int64_t received = 0,
                   std::int64_t total = -1) {
        if (!callback) {
            return;
        }
        BrowserEvent ev;
        ev.kind = kind;
        ev.url = address;
        ev.text = text;
        ev.received = received;
        ev.total = total;
        callback(ev);
    }

    static void renderRequested(void* data, SoSceneManager*) {
        emit static_cast<Impl*>(data)->self.redrawNeeded();
    }

    // --- loading -------------------------------------------------------

    void load(const std::string& request) {
        if (!request.empty() && request[0] == '#') {
            bindByName(request.substr(1));
            return;
        }
        const std::string address = absoluteAddress(request);
        auto [document, fragment] = splitFragment(address);
        bindAfterLoad = fragment;
        loadingUrl = document;
        viewAfterReload.reset();
        emitEvent(BrowserEvent::Kind::LoadStarted, document);
        loader.load(document, [this](LoadedDocument doc) { documentLoaded(std::move(doc)); });
    }

    void documentLoaded(LoadedDocument doc) {
        const std::string requested = loadingUrl;
        loadingUrl.clear();
        if (!doc.ok) {
            viewAfterReload.reset();
            emitEvent(BrowserEvent::Kind::Failed, requested, doc.error);
            return;
        }
        for (const std::string& w : doc.warnings) {
            emitEvent(BrowserEvent::Kind::Warning, requested, w);
        }
        installWorld(doc, requested);
    }

    void installWorld(const LoadedDocument& doc, const std::string& address) {
        tour.stop();
        animator.stop();
        loader.cancelResources();
        registry.clear();
        graph.added()->removeAllChildren();
        recorded.clear();
        forgetBindables();
        addedParts.clear();
        worldPart = Part();
        world = doc.scene;
        worldVersion = doc.version;
        graph.setWorld(world.get());
        url = address;
        boundName.clear();
        const SceneInventory inv = absorb(worldPart, world.get(), true);
        worldStats = inv.stats;
        bindFirst();
        startTimeSensors(inv.timeSensors);
        sceneChanged();
        placeInitialCamera();
        if (viewAfterReload) {
            camera.setRecord(*viewAfterReload);
            applyPose(camera.pose());
            viewAfterReload.reset();
        }
        if (!bindAfterLoad.empty()) {
            bindByName(bindAfterLoad);
            bindAfterLoad.clear();
        }
        emitEvent(BrowserEvent::Kind::UrlChanged, url);
        loader.loadResources(world.get(), url);
        if (loader.pendingResources() == 0) {
            QTimer::singleShot(0, &self, [this, u = url] {
                if (u == url) {
                    resourcesFinished();
                }
            });
        }
    }

    void resourcesFinished() {
        if (loader.pendingResources() > 0 || !loadingUrl.empty() || !world) {
            return;
        }
        emit self.redrawNeeded();
        emitEvent(BrowserEvent::Kind::Loaded, url,
                  summarize(worldStats, viewpoints.known().size()));
    }

    // Nodes came or went: the box, and what navigation and clipping take
    // from it, and the lights that shine on everything.
    void sceneChanged() {
        worldBox = sceneBox();
        findGlobalLights();
        nav.setWorld(worldBox.isEmpty() ? SbVec3f(0, 0, 0) : worldBox.getCenter(),
                     boxSize(worldBox), speed);
        camera.fitClipping(worldBox, avatarRadius, visibilityLimit);
        emit self.redrawNeeded();
    }

    void findGlobalLights() {
        std::vector<SoPath*> paths;
        std::vector<SoPath*> held;
        auto take = [&](const Part& part) {
            for (const SceneRef& light : part.lights) {
                SoSearchAction search;
                search.setNode(light.get());
                search.setSearchingAll(TRUE);
                search.apply(graph.root());
                if (SoPath* path = search.getPath()) {
                    path->ref();
                    held.push_back(path);
                    paths.push_back(path);
                }
            }
        };
        take(worldPart);
        for (const auto& [id, part] : addedParts) {
            take(part);
        }
        take(avatarPart);
        graph.setGlobalLights(paths);
        for (SoPath* p : held) {
            p->unref();
        }
    }

    // Takes in a scene that joined the world: its bindable nodes join their
    // stacks (unless it is the avatar), its lights shine, its TimeSensors
    // keep the clock going. The caller starts the sensors.
    SceneInventory absorb(Part& part, SoNode* scene, bool bindable) {
        SceneInventory inv = takeInventory(scene);
        if (bindable) {
            for (SoNode* node : inv.bindables) {
                if (BindStack* stack = stackFor(node); stack != nullptr && !stack->knows(node)) {
                    stack->add(node);
                }
                part.bindables.emplace_back(node);
            }
        }
        for (SoNode* light : inv.lights) {
            part.lights.emplace_back(light);
        }
        part.timeSensors += inv.timeSensors.size();
        updateClock();
        return inv;
    }

    void forgetPart(Part& part) {
        for (const SceneRef& node : part.bindables) {
            if (node.get() == follower.followed()) {
                follower.follow(nullptr, nullptr);
            }
            if (BindStack* stack = stackFor(node.get())) {
                stack->forget(node.get());
            }
        }
        part = Part();
        updateClock();
    }

    // --- binding -------------------------------------------------------

    BindStack* stackFor(SoNode* node) {
        if (node->isOfType(SoVRMLViewpoint::getClassTypeId())) {
            return &viewpoints;
        }
        if (node->isOfType(SoVRMLNavigationInfo::getClassTypeId())) {
            return &navInfos;
        }
        if (node->isOfType(BoundBackground::getClassTypeId())) {
            return &backgrounds;
        }
        if (node->isOfType(BoundFog::getClassTypeId())) {
            return &fogs;
        }
        return nullptr;
    }

    void forgetBindables() {
        follower.follow(nullptr, nullptr);
        viewpoints.clear();
        navInfos.clear();
        backgrounds.clear();
        fogs.clear();
        graph.setBoundBackground(nullptr);
        graph.setBoundFog(nullptr);
    }

    // The first of each kind in the world's own file is bound at load.
    void bindFirst() {
        for (BindStack* stack : {&navInfos, &backgrounds, &fogs, &viewpoints}) {
            const std::vector<SoNode*> known = stack->known();
            if (!known.empty()) {
                stack->bind(known.front());
            }
        }
        if (navInfos.bound() == nullptr) {
            navInfoBound(nullptr);
        }
    }

    void navInfoBound(SoNode* node) {
        auto* info = static_cast<SoVRMLNavigationInfo*>(node);
        worldNavMode = info ? navModeFromTypes(strings(info->type)) : NavMode::Examine;
        nav.setMode(worldNavMode);
        graph.setHeadlight(info ? info->headlight.getValue() != FALSE : true);
        speed = info ? info->speed.getValue() : 1.0f;
        visibilityLimit = info ? info->visibilityLimit.getValue() : 0.0f;
        avatarRadius = 0.25f;
        avatarEye = 1.6f;
        if (info != nullptr && info->avatarSize.getNum() >= 2) {
            avatarRadius = info->avatarSize[0];
            avatarEye = info->avatarSize[1];
        }
        camera.fitClipping(worldBox, avatarRadius, visibilityLimit);
        emit self.redrawNeeded();
    }

    void viewpointBound(SoNode* node) {
        if (node == nullptr) {
            return;
        }
        auto* vp = static_cast<SoVRMLViewpoint*>(node);
        if (vp->jump.getValue() == FALSE && world && camera.pose().position.length() > 0) {
            boundName = viewpointLabel(node);
            follower.follow(node, graph.root());
            return;
        }
        moveToViewpoint(node, true);
    }

    Pose viewpointPose(SoNode* node) const {
        if (node == follower.followed()) {
            return follower.pose();
        }
        SoSearchAction search;
        search.setNode(node);
        search.setSearchingAll(TRUE);
        search.apply(graph.root());
        return viewpointWorldPose(node, search.getPath());
    }

    // The bound viewpoint moved: the camera rides along, unless it is on
    // its way somewhere.
    void boundViewpointMoved(const Pose& from, const Pose& to) {
        if (animator.running()) {
            return;
        }
        applyPose(rideAlong(camera.pose(), from, to));
        emit self.redrawNeeded();
    }

    static std::string viewpointLabel(SoNode* node) {
        auto* vp = static_cast<SoVRMLViewpoint*>(node);
        std::string name = vp->description.getValue().getString();
        if (name.empty()) {
            name = node->getName().getString();
        }
        return name;
    }

    void moveToViewpoint(SoNode* node, bool animate) {
        auto* vp = static_cast<SoVRMLViewpoint*>(node);
        follower.follow(node, graph.root());
        camera.setFieldOfView(vp->fieldOfView.getValue());
        boundName = viewpointLabel(node);
        moveCamera(viewpointPose(node), animate);
    }

    void moveCamera(const Pose& target, bool animate) {
        if (!animate || settings.transitionMs <= 0) {
            animator.stop();
            applyPose(target);
            return;
        }
        animator.start(camera.pose(), target, settings.transitionMs,
                       [this](const Pose& p) { applyPose(p); });
    }

    void placeInitialCamera() {
        if (SoNode* vp = viewpoints.bound()) {
            animator.stop();
            follower.follow(vp, graph.root());
            camera.setFieldOfView(static_cast<SoVRMLViewpoint*>(vp)->fieldOfView.getValue());
            boundName = viewpointLabel(vp);
            applyPose(viewpointPose(vp));
        } else {
            camera.setFieldOfView(0.785398f);
            Pose p;  // the VRML default view
            if (!camera.boxInView(worldBox) ||
                (!worldBox.isEmpty() && boxSize(worldBox) > 0 &&
                 (worldBox.getCenter() - p.position).length() > boxSize(worldBox) * 20)) {
                p = camera.poseViewingBox(worldBox);
            }
            applyPose(p);
        }
        entryPose = camera.pose();
    }

    bool bindByName(const std::string& name) {
        for (SoNode* node : viewpoints.known()) {
            const auto* vp = static_cast<SoVRMLViewpoint*>(node);
            if (name == vp->description.getValue().getString() ||
                name == node->getName().getString()) {
                viewpoints.bind(node);
                moveToViewpoint(node, true);
                return true;
            }
        }
        return false;
    }

    // The engine's clock runs while this browser shows TimeSensors.
    void updateClock() {
        std::size_t sensors = worldPart.timeSensors + avatarPart.timeSensors;
        for (const auto& [id, part] : addedParts) {
            sensors += part.timeSensors;
        }
        useClock(this, sensors > 0);
    }

    // --- camera --------------------------------------------------------

    void applyPose(const Pose& p) {
        camera.setPose(p);
        cameraMoved();
    }

    void cameraMoved() {
        graph.followCamera();
        placeAvatar();
        camera.fitClipping(worldBox, avatarRadius, visibilityLimit);
    }

    void placeAvatar() {
        const Pose p = camera.pose();
        const SbRotation yaw = yawOnly(p.orientation);
        SbVec3f ahead;
        yaw.multVec(SbVec3f(0, -avatarEye, -kAvatarDistance), ahead);
        graph.avatarPlace()->translation.setValue(p.position + ahead);
        graph.avatarPlace()->rotation.setValue(yaw);
    }

    SbBox3f sceneBox() const {
        SoGetBoundingBoxAction bba{SbViewportRegion(width, height)};
        SbBox3f box;
        for (SoNode* part : boxParts()) {
            bba.apply(part);
            SbBox3f b = bba.getBoundingBox();
            if (!b.isEmpty()) {
                box.extendBy(b);
            }
            betweenSlices(1.0);
        }
        if (!box.isEmpty()) {
            const SbVec3f lo = box.getMin();
            const SbVec3f hi = box.getMax();
            if (!std::isfinite(lo.length()) || !std::isfinite(hi.length())) {
                box.makeEmpty();
            }
        }
        return box;
    }

    // What the box is taken of, one part at a time: the added nodes, then
    // the world's slot. A VRML97 world's top-level nodes keep no state from
    // one to the next, so a large one is measured node by node, and the
    // loading world's slices go on between them.
    std::vector<SoNode*> boxParts() const {
        std::vector<SoNode*> parts{graph.added()};
        auto* top = world && worldVersion == 2 && world.get()->isOfType(SoGroup::getClassTypeId())
                        ? static_cast<SoGroup*>(world.get())
                        : nullptr;
        if (top == nullptr || top->getNumChildren() < kBoxNodeByNode) {
            parts.push_back(graph.world());
            return parts;
        }
        for (int i = 0; i < graph.world()->getNumChildren(); ++i) {
            SoNode* child = graph.world()->getChild(i);
            if (child != world.get()) {
                parts.push_back(child);
            }
        }
        for (int i = 0; i < top->getNumChildren(); ++i) {
            parts.push_back(top->getChild(i));
        }
        return parts;
    }

    static float boxSize(const SbBox3f& box) {
        if (box.isEmpty()) {
            return 10.0f;
        }
        float x, y, z;
        box.getSize(x, y, z);
        return std::max({x, y, z, 0.001f});
    }

    void setViewport(int w, int h) {
        width = std::max(w, 1);
        height = std::max(h, 1);
        sceneManager->setWindowSize(SbVec2s(static_cast<short>(std::min(width, 32767)),
                                            static_cast<short>(std::min(height, 32767))));
        sceneManager->setSize(SbVec2s(static_cast<short>(std::min(width, 32767)),
                                      static_cast<short>(std::min(height, 32767))));
        camera.setAspect(static_cast<float>(width) / static_cast<float>(height));
        nav.setViewport(width, height);
    }

    // --- tour ----------------------------------------------------------

    int tourLength() const {
        const int n = static_cast<int>(viewpoints.known().size());
        return n == 0 ? 1 : n;
    }

    void tourVisit(int index) {
        const std::vector<SoNode*>& known = viewpoints.known();
        if (known.empty()) {
            boundName.clear();
            moveCamera(entryPose, true);
            return;
        }
        SoNode* node = known[static_cast<size_t>(index)];
        viewpoints.bind(node);
        moveToViewpoint(node, true);
    }

    // --- added nodes ---------------------------------------------------

    NodeHandle createFromString(const std::string& text) {
        LoadedDocument doc = loader.parseFragment(text, url);
        if (!doc.ok) {
            emitEvent(BrowserEvent::Kind::Failed, url, doc.error);
            return {};
        }
        for (const std::string& w : doc.warnings) {
            emitEvent(BrowserEvent::Kind::Warning, url, w);
        }
        return registry.adopt(doc.scene.get());
    }

    void addNode(NodeHandle handle) {
        SoNode* node = registry.created(handle);
        if (node == nullptr || registry.added(handle) != nullptr) {
            return;
        }
        graph.added()->addChild(node);
        registry.markAdded(handle);
        const SceneInventory inv = absorb(addedParts[handle.id], node, true);
        startTimeSensors(inv.timeSensors);
        loader.loadResources(node, url);
        sceneChanged();
    }

    bool removeNode(NodeHandle handle) {
        SoNode* node = registry.added(handle);
        if (node == nullptr) {
            return false;
        }
        forgetPart(addedParts[handle.id]);
        addedParts.erase(handle.id);
        const int index = graph.added()->findChild(node);
        if (index >= 0) {
            graph.added()->removeChild(index);
        }
        registry.markRemoved(handle);
        updateClock();
        sceneChanged();
        return true;
    }

    // --- avatar --------------------------------------------------------

    // The avatar's lights and clock count while it is shown; its viewpoints
    // and backgrounds never bind.
    void showAvatar() {
        const bool shown = avatarMode && avatarScene;
        graph.setAvatar(shown ? avatarScene.get() : nullptr);
        avatarPart = Part();
        if (shown) {
            absorb(avatarPart, avatarScene.get(), false);
        }
        updateClock();
        findGlobalLights();
        placeAvatar();
        emit self.redrawNeeded();
    }

    void loadAvatar(const std::string& address) {
        avatarUrl = address;
        avatarLoader.cancel();
        avatarLoader.cancelResources();
        if (address.empty()) {
            avatarScene = SceneRef();
            showAvatar();
            return;
        }
        avatarLoader.load(absoluteAddress(address), [this](LoadedDocument doc) {
            if (!doc.ok) {
                emitEvent(BrowserEvent::Kind::Warning, avatarUrl, doc.error);
                return;
            }
            avatarScene = doc.scene;
            avatarLoader.loadResources(avatarScene.get(), doc.address);
            showAvatar();
            startTimeSensors(takeInventory(avatarScene.get()).timeSensors);
        });
    }

    // --- overlay -------------------------------------------------------

    void setOverlay(const std::string& text) {
        overlay = text;
        if (!text.empty()) {
            overlayTimer.start(kLabelShowMs);
        }
        emit self.overlayChanged();
    }

    // --- pointer -------------------------------------------------------

    SbViewportRegion viewport() const { return SbViewportRegion(width, height); }

    // The nearest thing of the world or the added nodes under the pointer;
    // the avatar is never in the way.
    // Every hit is asked for only when the nearest is the avatar: a world of
    // many copies in one place would make that list huge.
    SoPath* pickPath(QPoint pos, SoRayPickAction& pick) const {
        pick.setPoint(
            SbVec2s(static_cast<short>(pos.x()), static_cast<short>(height - 1 - pos.y())));
        pick.setRadius(2.0f);
        pick.setPickAll(FALSE);
        pick.apply(graph.root());
        const SoPickedPoint* nearest = pick.getPickedPoint();
        if (nearest == nullptr || !nearest->getPath()->containsNode(graph.avatar())) {
            return nearest == nullptr ? nullptr : nearest->getPath();
        }
        pick.setPickAll(TRUE);
        pick.apply(graph.root());
        const SoPickedPointList& hits = pick.getPickedPointList();
        for (int i = 0; i < hits.getLength(); ++i) {
            SoPath* path = hits[i]->getPath();
            if (!path->containsNode(graph.avatar())) {
                return path;
            }
        }
        return nullptr;
    }

    SoVRMLAnchor* anchorAt(QPoint pos) const {
        SoRayPickAction pick(viewport());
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

    bool sensorAt(QPoint pos) const {
        SoRayPickAction pick(viewport());
        SoPath* path = pickPath(pos, pick);
        return path != nullptr && pathHasPointerSensor(path);
    }

    void followAnchor(SoVRMLAnchor* anchor) {
        if (anchor->url.getNum() == 0) {
            return;
        }
        const std::string target = anchor->url[0].getString();
        if (target.empty()) {
            return;
        }
        if (target[0] == '#') {
            bindByName(target.substr(1));
            return;
        }
        load(resolveAddress(url, target));
    }

    void sendToScene(SoEvent& ev, QPoint pos) {
        ev.setPosition(
            SbVec2s(static_cast<short>(pos.x()), static_cast<short>(height - 1 - pos.y())));
        ev.setTime(SbTime::getTimeOfDay());
        sceneManager->processEvent(&ev);
    }

    void updateHover(QPoint pos) {
        SoVRMLAnchor* anchor = anchorAt(pos);
        std::string link;
        if (anchor != nullptr && anchor->url.getNum() > 0) {
            link = anchor->url[0].getString();
            const std::string description = anchor->description.getValue().getString();
            if (!description.empty()) {
                link = description + " (" + link + ")";
            }
        }
        if (link != hoverUrl) {
            hoverUrl = link;
            emitEvent(BrowserEvent::Kind::LinkHover, link);
        }
    }
};

Browser::Browser(BrowserSettings settings, QObject* parent) : QObject(parent), settings_(settings) {
    initEngine();
    d_ = std::make_unique<Impl>(*this, settings_);
}

Browser::~Browser() = default;

void Browser::setEventCallback(BrowserEventCallback callback) {
    d_->callback = std::move(callback);
}

void Browser::load(const std::string& urlOrPath) {
    d_->load(urlOrPath);
}

const std::string& Browser::url() const {
    return d_->url;
}

bool Browser::isLoading() const {
    return !d_->loadingUrl.empty();
}

bool Browser::isBusy() const {
    return isLoading() || d_->loader.pendingResources() > 0;
}

NodeHandle Browser::createFromString(const std::string& text) {
    return d_->createFromString(text);
}

void Browser::addNode(NodeHandle node) {
    d_->addNode(node);
}

bool Browser::removeNode(NodeHandle node) {
    return d_->removeNode(node);
}

std::string Browser::describeNode(NodeHandle node) const {
    SoNode* n = d_->registry.added(node);
    return n == nullptr ? std::string() : describeScene(n);
}

void Browser::setNodeName(NodeHandle node, const std::string& name) {
    d_->registry.setName(node, name);
}

NodeHandle Browser::nodeByName(const std::string& name) const {
    return d_->registry.byName(name);
}

BoxRecord Browser::boundingBox() const {
    const SbBox3f box = d_->sceneBox();
    if (box.isEmpty()) {
        return {0, 0, 0, 0, 0, 0};
    }
    const SbVec3f& lo = box.getMin();
    const SbVec3f& hi = box.getMax();
    return {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
}

ViewRecord Browser::camera() const {
    return d_->camera.record();
}

void Browser::setCamera(const ViewRecord& view) {
    d_->animator.stop();
    d_->camera.setRecord(view);
    d_->cameraMoved();
    if (isLoading() && d_->loadingUrl == d_->url) {
        d_->viewAfterReload = view;  // a reload comes back to this camera
    }
    emit redrawNeeded();
}

std::string Browser::viewpointName() const {
    return d_->boundName;
}

std::vector<std::string> Browser::viewpointNames() const {
    std::vector<std::string> names;
    for (SoNode* node : d_->viewpoints.known()) {
        names.push_back(Impl::viewpointLabel(node));
    }
    return names;
}

bool Browser::bindViewpoint(const std::string& name) {
    return d_->bindByName(name);
}

void Browser::recordViewpoint(const std::string& name) {
    auto* vp = new SoVRMLViewpoint;
    const Pose p = d_->camera.pose();
    vp->position.setValue(p.position);
    vp->orientation.setValue(p.orientation);
    vp->fieldOfView.setValue(d_->camera.fieldOfView());
    vp->description.setValue(name.c_str());
    if (SbName::isBaseNameStartChar(name.empty() ? '0' : name[0])) {
        vp->setName(SbName(name.c_str()));
    }
    // Beside the world's own top-level nodes, never inside one of them.
    SceneRef ref(vp);
    d_->graph.world()->addChild(vp);
    d_->recorded.push_back(ref);
    d_->viewpoints.add(vp);
}

std::string Browser::renderMode() const {
    return d_->graph.renderMode();
}

void Browser::setRenderMode(const std::string& mode) {
    if (d_->graph.setRenderMode(mode)) {
        emit redrawNeeded();
    }
}

short Browser::headlight() const {
    return d_->graph.headlight() ? 1 : 0;
}

void Browser::setHeadlight(short on) {
    d_->graph.setHeadlight(on == 1);
    emit redrawNeeded();
}

bool Browser::tourPlaying() const {
    return d_->tour.playing();
}

void Browser::setTourPlaying(bool play) {
    if (play) {
        d_->tour.play();
    } else {
        d_->tour.stop();
    }
}

bool Browser::avatarMode() const {
    return d_->avatarMode;
}

void Browser::setAvatarMode(bool on) {
    d_->avatarMode = on;
    d_->showAvatar();
}

void Browser::setAvatarUrl(const std::string& url) {
    d_->loadAvatar(url);
}

const std::string& Browser::avatarUrl() const {
    return d_->avatarUrl;
}

std::string Browser::navigationType() const {
    return navModeName(d_->nav.mode());
}

void Browser::setNavigationType(const std::string& type) {
    d_->nav.setMode(navModeFromTypes({type}));
}

// TRUE steps the navigation type EXAMINE, WALK, FLY; FALSE goes back to the
// world's own type.
bool Browser::invokeOption(bool on) {
    NavMode next = d_->worldNavMode;
    if (on) {
        switch (d_->nav.mode()) {
            case NavMode::Examine:
                next = NavMode::Walk;
                break;
            case NavMode::Walk:
                next = NavMode::Fly;
                break;
            default:
                next = NavMode::Examine;
                break;
        }
    }
    d_->nav.setMode(next);
    d_->setOverlay("Navigation: " + navModeName(next));
    return true;
}

void Browser::setWorldLabel(int which, const std::string& text) {
    if (which < 0 || which > 1) {
        return;
    }
    d_->labels[which] = text;
    std::string shown = d_->labels[0];
    if (!d_->labels[1].empty() && d_->labels[1] != shown) {
        shown += shown.empty() ? d_->labels[1] : " | " + d_->labels[1];
    }
    const std::string light = headlight() == 1 ? "headlight on" : "headlight off";
    d_->setOverlay(shown.empty() ? light : shown + " - " + light);
}

std::string Browser::worldLabel(int which) const {
    return (which == 0 || which == 1) ? d_->labels[which] : std::string();
}

std::string Browser::overlayText() const {
    return d_->overlay;
}

bool Browser::save(const std::string& path, std::string* error) {
    std::vector<SoNode*> parts;  // the world, the recorded viewpoints, the added nodes
    for (int i = 0; i < d_->graph.world()->getNumChildren(); ++i) {
        parts.push_back(d_->graph.world()->getChild(i));
    }
    for (int i = 0; i < d_->graph.added()->getNumChildren(); ++i) {
        parts.push_back(d_->graph.added()->getChild(i));
    }
    return writeWorld(parts, d_->url, path, error);
}

SoNode* Browser::renderRoot() const {
    return d_->graph.root();
}

void Browser::setViewportSize(int width, int height) {
    d_->setViewport(width, height);
}

void Browser::setRenderCacheContext(std::uint32_t context) {
    d_->sceneManager->getGLRenderAction()->setCacheContext(context);
}

void Browser::renderFrame() {
    d_->sceneManager->render(TRUE, TRUE);
}

void Browser::mousePress(QPoint pos, MouseButton button, Qt::KeyboardModifiers mods) {
    d_->lastPointer = pos;
    d_->sensorGrab = button == MouseButton::Left && d_->sensorAt(pos);
    if (d_->sensorGrab) {
        SoMouseButtonEvent ev;
        ev.setButton(SoMouseButtonEvent::BUTTON1);
        ev.setState(SoButtonEvent::DOWN);
        d_->sendToScene(ev, pos);
        return;
    }
    d_->animator.stop();
    d_->nav.press(pos, button, mods);
}

void Browser::mouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    d_->lastPointer = pos;
    SoLocation2Event ev;
    d_->sendToScene(ev, pos);
    if (d_->sensorGrab) {
        return;
    }
    Pose p = d_->camera.pose();
    if (d_->nav.drag(pos, buttons, mods, p)) {
        d_->applyPose(p);
        emit redrawNeeded();
    } else if (buttons == Qt::NoButton) {
        d_->updateHover(pos);
    }
}

void Browser::mouseRelease(QPoint pos, MouseButton button, Qt::KeyboardModifiers) {
    if (d_->sensorGrab) {
        SoMouseButtonEvent ev;
        ev.setButton(SoMouseButtonEvent::BUTTON1);
        ev.setState(SoButtonEvent::UP);
        d_->sendToScene(ev, pos);
        d_->sensorGrab = false;
        return;
    }
    const bool click = d_->nav.dragging() && !d_->nav.moved();
    d_->nav.release();
    if (click && button == MouseButton::Left) {
        if (SoVRMLAnchor* anchor = d_->anchorAt(pos)) {
            d_->followAnchor(anchor);
        }
    }
}

void Browser::wheel(QPoint, int angleDelta) {
    Pose p = d_->camera.pose();
    if (d_->nav.wheel(angleDelta, p)) {
        d_->animator.stop();
        d_->applyPose(p);
        emit redrawNeeded();
    }
}

bool Browser::keyPress(int qtKey, Qt::KeyboardModifiers mods) {
    if (qtKey == Qt::Key_PageDown && (mods & Qt::ControlModifier)) {
        return false;
    }
    Pose p = d_->camera.pose();
    if (d_->nav.key(qtKey, mods, p)) {
        d_->animator.stop();
        d_->applyPose(p);
        emit redrawNeeded();
        return true;
    }
    return false;
}

bool Browser::keyRelease(int) {
    return false;
}

bool Browser::isOverLink() const {
    return !d_->hoverUrl.empty();
}

}  // namespace vrml
