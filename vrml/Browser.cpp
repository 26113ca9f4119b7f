#include "vrml/Browser.h"

#include <Inventor/SbBox3f.h>

#include "vrml/BrowserImpl.h"
#include "vrml/Engine.h"
#include "vrml/write/WorldWriter.h"

namespace vrml {
namespace {

constexpr const char* kNavigationShown = "Navigation: ";

}  // namespace

Browser::Browser(BrowserSettings settings, QObject* parent) : QObject(parent), settings_(settings) {
    initEngine();
    d_ = std::make_unique<Impl>(*this, settings_);
}

Browser::~Browser() = default;

void Browser::setEventCallback(BrowserEventCallback callback) {
    d_->callback = std::move(callback);
}

// --- load --------------------------------------------------------------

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
    return isLoading() || d_->loader.pendingResources() > 0 || d_->scripts.pending() > 0;
}

// --- added nodes -------------------------------------------------------

NodeHandle Browser::createFromString(const std::string& text) {
    return d_->createFromString(text);
}

void Browser::addNode(NodeHandle node) {
    d_->addNode(node);
}

bool Browser::removeNode(NodeHandle node) {
    return d_->removeNode(node);
}

void Browser::setNodeName(NodeHandle node, const std::string& name) {
    d_->added.setName(node.id, name);
}

NodeHandle Browser::nodeByName(const std::string& name) const {
    return NodeHandle{d_->added.byName(name)};
}

// --- bind and the camera -----------------------------------------------

ViewRecord Browser::camera() const {
    return d_->camera.record();
}

void Browser::setCamera(const ViewRecord& view) {
    d_->view.setRecord(view);
    if (isLoading() && d_->loadingUrl == d_->url) {
        d_->viewAfterReload = view;  // a reload comes back to this camera
    }
    emit redrawNeeded();
}

std::string Browser::viewpointName() const {
    return d_->view.boundName();
}

std::vector<std::string> Browser::viewpointNames() const {
    return d_->view.viewpointNames();
}

bool Browser::bindViewpoint(const std::string& name) {
    return d_->view.bindByName(name);
}

void Browser::recordViewpoint(const std::string& name) {
    d_->recordViewpoint(name);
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
    return d_->avatar.mode();
}

void Browser::setAvatarMode(bool on) {
    d_->avatar.setMode(on);
    d_->showAvatar();
}

void Browser::setAvatarUrl(const std::string& url) {
    d_->avatar.load(url);
}

const std::string& Browser::avatarUrl() const {
    return d_->avatar.url();
}

// --- navigate ----------------------------------------------------------

std::string Browser::navigationType() const {
    return navModeName(d_->nav.mode());
}

void Browser::setNavigationType(const std::string& type) {
    d_->nav.setMode(navModeFromTypes({type}));
}

// TRUE steps the navigation type EXAMINE, WALK, FLY; FALSE goes back to the
// world's own type.
bool Browser::invokeOption(bool on) {
    NavMode next = d_->navigation.mode;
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
    d_->overlay.show(kNavigationShown + navModeName(next));
    return true;
}

void Browser::mousePress(QPoint pos, MouseButton button, Qt::KeyboardModifiers mods) {
    if (d_->pointer.press(pos, button)) {
        return;
    }
    d_->view.stop();
    d_->nav.press(pos, button, mods);
}

void Browser::mouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    d_->pointer.move(pos);
    if (d_->pointer.grabbed()) {
        return;
    }
    Pose p = d_->camera.pose();
    if (d_->nav.drag(pos, buttons, mods, p)) {
        d_->navigated(p);
    } else if (buttons == Qt::NoButton && d_->pointer.hover(pos)) {
        d_->report(BrowserEvent::Kind::LinkHover, d_->pointer.hoverLink());
    }
}

void Browser::mouseRelease(QPoint pos, MouseButton button, Qt::KeyboardModifiers) {
    if (d_->pointer.release(pos)) {
        return;
    }
    const bool click = d_->nav.dragging() && !d_->nav.moved();
    d_->nav.release();
    if (click && button == MouseButton::Left) {
        d_->followLink(d_->pointer.linkAt(pos));
    }
}

void Browser::wheel(QPoint, int angleDelta) {
    Pose p = d_->camera.pose();
    if (d_->nav.wheel(angleDelta, p)) {
        d_->view.stop();
        d_->navigated(p);
    }
}

bool Browser::keyPress(int qtKey, Qt::KeyboardModifiers mods) {
    if (qtKey == Qt::Key_PageDown && (mods & Qt::ControlModifier)) {
        return false;
    }
    Pose p = d_->camera.pose();
    if (d_->nav.key(qtKey, mods, p)) {
        d_->view.stop();
        d_->navigated(p);
        return true;
    }
    return false;
}

bool Browser::keyRelease(int) {
    return false;
}

bool Browser::isOverLink() const {
    return !d_->pointer.hoverLink().empty();
}

// --- draw --------------------------------------------------------------

std::string Browser::renderMode() const {
    return d_->frame.renderMode();
}

void Browser::setRenderMode(const std::string& mode) {
    if (d_->frame.setRenderMode(mode)) {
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

SoNode* Browser::renderRoot() const {
    return d_->graph.root();
}

void Browser::setViewportSize(int width, int height) {
    d_->setViewport(width, height);
}

void Browser::setRenderCacheContext(std::uint32_t context) {
    d_->drawer->setCacheContext(context);
}

void Browser::renderFrame() {
    d_->frameRate.frameDrawn();
    d_->frameStarting();
    d_->drawer->render();
}

// --- report ------------------------------------------------------------

std::string Browser::describeNode(NodeHandle node) const {
    SoNode* n = d_->added.shown(node.id);
    return n == nullptr ? std::string() : describeScene(n);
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

void Browser::setWorldLabel(int which, const std::string& text) {
    d_->overlay.setLabel(which, text, headlight() == 1);
}

std::string Browser::worldLabel(int which) const {
    return d_->overlay.label(which);
}

std::string Browser::overlayText() const {
    return d_->overlay.text();
}

// --- write -------------------------------------------------------------

bool Browser::save(const std::string& path, std::string* error) {
    return writeWorld(d_->graph.shownParts(), d_->url, path, error);
}

}  // namespace vrml
