#include "vrml/BrowserImpl.h"

#include <Inventor/SbTime.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/nodes/SoGroup.h>

#include <QTimer>
#include <algorithm>

#include "vrml/Engine.h"
#include "vrml/fetch/Url.h"
#include "vrml/scene/TimeSensors.h"
#include "vrml/scene/WorldBox.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr const char* kModeGouraud = "Gouraud";

}  // namespace

Browser::Impl::Impl(Browser& b, const BrowserSettings& s)
    : self(b),
      settings(s),
      loader(s, loaderEvents()),
      avatar(s, avatarEvents()),
      drawer(std::make_unique<SceneDrawer>(graph.root(), [this] { redraw(); })) {
    setViewport(width, height);
    tour.setStayMs(s.transitionMs + s.tourPauseMs);
    frame.setRenderMode(kModeGouraud);
    view.applyPose(camera.pose());
    contentWatch.watch(graph.world());
    contentWatch.watch(graph.added());
}

Browser::Impl::~Impl() {
    scripts.shutdownAll();
    useClock(this, false);
    tour.stop();
    view.stop();
    loader.cancel();
    loader.cancelResources();
    avatar.cancel();
    drawer.reset();  // nothing asks for a frame while the rest goes
    forgetBindables();
}

void Browser::Impl::report(BrowserEvent::Kind kind, const std::string& address,
                           const std::string& text, std::int64_t received, std::int64_t total) {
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

WorldLoader::Events Browser::Impl::loaderEvents() {
    WorldLoader::Events e;
    e.progress = [this](std::int64_t received, std::int64_t total) {
        report(BrowserEvent::Kind::Progress, loadingUrl.empty() ? url : loadingUrl, {}, received,
               total);
    };
    e.warning = [this](const std::string& w) { report(BrowserEvent::Kind::Warning, url, w); };
    e.changed = [this] { redraw(); };
    e.inlineArrived = [this](SoNode* scene, const std::string& address, bool mayReadLocal,
                             std::uint64_t owner) {
        inlineArrived(scene, {address, mayReadLocal}, owner);
    };
    e.finished = [this] { resourcesFinished(); };
    return e;
}

Avatar::Events Browser::Impl::avatarEvents() {
    Avatar::Events e;
    e.warning = [this](const std::string& w) {
        report(BrowserEvent::Kind::Warning, avatar.url(), w);
    };
    e.changed = [this] { redraw(); };
    e.arrived = [this](SoNode* figure) { avatarArrived(figure); };
    return e;
}

Bindings::Callbacks Browser::Impl::bindingCallbacks() {
    Bindings::Callbacks c;
    c.viewpoint = [this](SoNode* n) { view.viewpointBound(n, bool(world)); };
    c.navigationInfo = [this](SoNode* n) { navigationInfoBound(n); };
    c.background = [this](SoNode* n) { frame.setBoundBackground(graph.root(), n); };
    c.fog = [this](SoNode* n) { frame.setBoundFog(n); };
    return c;
}

CameraControl::Callbacks Browser::Impl::cameraCallbacks() {
    CameraControl::Callbacks c;
    c.moved = [this] { cameraMoved(); };
    c.redraw = [this] { redraw(); };
    return c;
}

ScriptBrowserAccess Browser::Impl::scriptAccess() {
    ScriptBrowserAccess a;
    a.worldUrl = [this] { return url; };
    a.speed = [this] { return navigation.speed; };
    a.frameRate = [this] { return frameRate.perSecond(); };
    a.parse = [this](const std::string& text, const ScriptOrigin& origin) {
        return loader.parseWorldFragment(text, origin.address, origin.mayReadLocal);
    };
    a.world = [this] { return loader.shownWorld(); };
    a.adopt = [this](SoNode* scene, const ScriptOrigin& origin) {
        startTimeSensors(absorb(parts.scriptsMade(), scene, false).timeSensors);
        loader.loadResources(scene, origin.address, origin.mayReadLocal);
    };
    a.replaceWorld = [this](SoNode* scene) {
        LoadedDocument doc;
        doc.ok = true;
        doc.scene = SceneRef(scene);
        installWorld(doc, url);
    };
    a.load = [this](const std::string& address) { load(address); };
    a.message = [this](const std::string& text) { report(BrowserEvent::Kind::Message, url, text); };
    a.warning = [this](const std::string& text) { report(BrowserEvent::Kind::Warning, url, text); };
    a.wakeEngine = [] { wakeSensors(); };
    a.settled = [this] { resourcesFinished(); };
    return a;
}

void Browser::Impl::load(const std::string& request) {
    if (!request.empty() && request[0] == '#') {
        view.bindByName(request.substr(1));
        return;
    }
    const std::string address = absoluteAddress(request);
    auto [document, fragment] = splitFragment(address);
    bindAfterLoad = fragment;
    loadingUrl = document;
    viewAfterReload.reset();
    report(BrowserEvent::Kind::LoadStarted, document);
    loader.load(document, [this](LoadedDocument doc) { documentLoaded(std::move(doc)); });
}

void Browser::Impl::documentLoaded(LoadedDocument doc) {
    const std::string requested = loadingUrl;
    loadingUrl.clear();
    if (!doc.ok) {
        viewAfterReload.reset();
        report(BrowserEvent::Kind::Failed, requested, doc.error);
        return;
    }
    for (const std::string& w : doc.warnings) {
        report(BrowserEvent::Kind::Warning, requested, w);
    }
    installWorld(doc, requested);
}

void Browser::Impl::installWorld(const LoadedDocument& doc, const std::string& address) {
    scripts.shutdownAll();
    tour.stop();
    view.stop();
    loader.cancelResources();
    added.clear();
    recorded.clear();
    visibility.clear();  // the old world's routes go with it
    forgetBindables();
    parts.newWorld();
    world = doc.scene;
    worldVersion = doc.version;
    graph.setWorld(world.get());
    frame.setPixelLighting(doc.version != 1);
    url = address;
    view.clearBoundName();
    const SceneInventory inv = absorb(parts.world(), world.get(), true);
    worldStats = inv.stats;
    bindings.bindFirst();
    startTimeSensors(inv.timeSensors);
    sceneChanged();
    view.placeInitialCamera(worldBox, nearDistance(), worldCamera());
    if (viewAfterReload) {
        camera.setRecord(*viewAfterReload);
        view.applyPose(camera.pose());
        viewAfterReload.reset();
    }
    if (!bindAfterLoad.empty()) {
        view.bindByName(bindAfterLoad);
        bindAfterLoad.clear();
    }
    report(BrowserEvent::Kind::UrlChanged, url);
    loader.loadResources(world.get(), url);
    scripts.start(inv.scripts, {url, !isRemote(url)});
    if (loader.pendingResources() == 0) {
        QTimer::singleShot(0, &self, [this, u = url] {
            if (u == url) {
                resourcesFinished();
            }
        });
    }
}

// What an Inline brings belongs to the part it is in: removed with an added
// node, its viewpoints and other bindables go too.
void Browser::Impl::inlineArrived(SoNode* scene, const ScriptOrigin& origin, std::uint64_t owner) {
    if (owner != 0 && added.shown(owner) == nullptr) {
        return;
    }
    const SceneInventory inv = absorb(owner == 0 ? parts.world() : parts.added(owner), scene, true);
    if (owner == 0) {
        addStats(worldStats, inv.stats);
    }
    startTimeSensors(inv.timeSensors);
    sceneChanged();
    scripts.start(inv.scripts, origin);
    if (owner == 0) {
        view.reframeIfUntouched(worldBox, nearDistance(), worldCamera().has_value());
    }
}

void Browser::Impl::resourcesFinished() {
    if (loader.pendingResources() > 0 || scripts.pending() > 0 || !loadingUrl.empty() || !world) {
        return;
    }
    redraw();
    report(BrowserEvent::Kind::Loaded, url,
           summarize(worldStats, bindings.viewpoints().known().size()) + scripts.loadNotice());
}

SceneInventory Browser::Impl::absorb(ScenePart& part, SoNode* scene, bool bindable) {
    SceneInventory inv = parts.absorb(part, scene, bindable ? &bindings : nullptr);
    updateClock();
    return inv;
}

void Browser::Impl::forgetPart(ScenePart& part) {
    parts.forget(part, bindings, view.follower());
    updateClock();
}

void Browser::Impl::updateClock() {
    useClock(this, parts.timeSensors() > 0);
}

void Browser::Impl::sceneChanged() {
    worldBox = sceneBox();
    contentWatch.settle();  // the box holds every change so far
    frame.setGlobalLights(graph.root(), parts.lights());
    collider.sceneChanged();
    nav.setWorld(worldBox.isEmpty() ? SbVec3f(0, 0, 0) : worldBox.getCenter(), boxSize(worldBox),
                 navigation.speed);
    fitClipping();
    findProximitySensors();
    findVisibilitySensors();
    redraw();
}

// Most worlds have no ProximitySensor: their scene is not walked for them.
void Browser::Impl::findProximitySensors() {
    if (parts.proximitySensors() == 0) {
        proximity.clear();
        return;
    }
    proximity.find(graph.root(), graph.avatar());
    proximity.viewerAt(camera.pose());
}

void Browser::Impl::findVisibilitySensors() {
    if (parts.visibilitySensors() == 0 && visibility.size() == 0) {
        return;
    }
    visibility.find(graph.root(), graph.avatar(), SbTime::getTimeOfDay());
}

void Browser::Impl::frameStarting() {
    if (visibility.size() == 0) {
        return;
    }
    const ViewFrustum view = camera.frustum(nearDistance(), navigation.visibilityLimit);
    if (visibility.look(view, SbTime::getTimeOfDay()) && !insideSlicePause()) {
        processSensors();  // routes and scripts answer within this frame
    }
}

SbBox3f Browser::Impl::sceneBox() const {
    return boxAround(boxParts(graph, world.get(), worldVersion), SbViewportRegion(width, height));
}

void Browser::Impl::contentChanged() {
    // A script made sensors and put them in the world (or has yet to).
    if (proximity.size() < parts.proximitySensors()) {
        findProximitySensors();
    }
    if (visibility.size() < parts.visibilitySensors()) {
        findVisibilitySensors();
    }
    const SbBox3f box = sceneBox();
    if (box.getMin() == worldBox.getMin() && box.getMax() == worldBox.getMax()) {
        return;
    }
    worldBox = box;
    fitClipping();
}

void Browser::Impl::forgetBindables() {
    view.stopFollowing();
    bindings.clear();
    frame.setBoundBackground(graph.root(), nullptr);
    frame.setBoundFog(nullptr);
}

void Browser::Impl::navigationInfoBound(SoNode* node) {
    navigation = navigationChoices(node);
    nav.setMode(navigation.mode);
    graph.setHeadlight(navigation.headlight);
    fitClipping();
    redraw();
}

void Browser::Impl::cameraMoved() {
    graph.followCamera();
    placeAvatar(graph.avatarPlace(), camera.pose(), navigation.avatar.eye);
    fitClipping();
    proximity.viewerAt(camera.pose());
}

void Browser::Impl::fitClipping() {
    camera.fitClipping(worldBox, navigation.avatar.radius, navigation.visibilityLimit);
}

std::optional<WorldCameraView> Browser::Impl::worldCamera() const {
    return worldVersion == 1 ? firstWorldCamera(world.get()) : std::nullopt;
}

void Browser::Impl::setViewport(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    drawer->setViewport(width, height);
    camera.setAspect(static_cast<float>(width) / static_cast<float>(height));
    nav.setViewport(width, height);
    pointer.setViewport(width, height);
}

NodeHandle Browser::Impl::createFromString(const std::string& text) {
    LoadedDocument doc = loader.parseFragment(text, url);
    if (!doc.ok) {
        report(BrowserEvent::Kind::Failed, url, doc.error);
        return {};
    }
    for (const std::string& w : doc.warnings) {
        report(BrowserEvent::Kind::Warning, url, w);
    }
    return NodeHandle{added.adopt(doc.scene.get())};
}

void Browser::Impl::addNode(NodeHandle handle) {
    SoNode* node = added.add(handle.id);
    if (node == nullptr) {
        return;
    }
    const SceneInventory inv = absorb(parts.added(handle.id), node, true);
    startTimeSensors(inv.timeSensors);
    loader.loadResources(node, url, handle.id);
    sceneChanged();
    scripts.start(inv.scripts, {url, true});
}

bool Browser::Impl::removeNode(NodeHandle handle) {
    if (added.shown(handle.id) == nullptr) {
        return false;
    }
    forgetPart(parts.added(handle.id));
    parts.dropAdded(handle.id);
    scripts.stop(takeInventory(added.shown(handle.id)).scripts);
    loader.dropResources(handle.id);
    added.remove(handle.id);
    updateClock();
    sceneChanged();
    return true;
}

void Browser::Impl::recordViewpoint(const std::string& name) {
    // Beside the world's own top-level nodes, never inside one of them.
    SceneRef ref(view.viewpointHere(name));
    graph.world()->addChild(ref.get());
    recorded.push_back(ref);
    bindings.viewpoints().add(ref.get());
}

void Browser::Impl::showAvatar() {
    SoNode* figure = avatar.shown();
    graph.setAvatar(figure);
    parts.avatar() = ScenePart();
    if (figure != nullptr) {
        absorb(parts.avatar(), figure, false);
    }
    updateClock();
    frame.setGlobalLights(graph.root(), parts.lights());
    placeAvatar(graph.avatarPlace(), camera.pose(), navigation.avatar.eye);
    redraw();
}

void Browser::Impl::avatarArrived(SoNode* figure) {
    showAvatar();
    if (figure != nullptr) {
        startTimeSensors(takeInventory(figure).timeSensors);
    }
}

void Browser::Impl::followLink(const std::string& target) {
    if (target.empty()) {
        return;
    }
    if (target[0] == '#') {
        view.bindByName(target.substr(1));
        return;
    }
    load(resolveAddress(url, target));
}

void Browser::Impl::navigated(const Pose& p) {
    const Pose from = camera.pose();
    // Falling, the ground is looked for down to the bottom of the world.
    const float reach =
        worldBox.isEmpty() ? 0.0f : std::max(from.position[1] - worldBox.getMin()[1], 0.0f) + 1.0f;
    view.applyPose(collider.step(from, p, nav.mode(), navigation.avatar, reach));
    redraw();
}

}  // namespace vrml
