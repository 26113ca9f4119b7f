#include "control/VrmlControl.h"

#include <QWidget>

#include "vrml/Browser.h"
#include "vrml/BrowserWidget.h"
#include "vrml/render/OffscreenFrame.h"

namespace {

constexpr const char* kNotCreated = "The VRML browser control is not running";

}  // namespace

CVrmlControl::CVrmlControl(vrml::BrowserSettings settings) : settings_(settings) {}

CVrmlControl::~CVrmlControl() {
    DestroyWindow();
    if (offscreenPrepared_) {
        vrml::finishPreparingOffscreen();
    }
}

bool CVrmlControl::Create(QWidget* parent, const QRect& rect, int id) {
    if (!vrml::BrowserWidget::openGLAvailable()) {
        return false;
    }
    if (!browser_) {
        browser_ = std::make_unique<vrml::Browser>(settings_);
    }
    auto* w = new vrml::BrowserWidget(*browser_, parent);
    w->setObjectName(QStringLiteral("VrmlControl%1").arg(id));
    w->setGeometry(rect);
    w->show();
    window_ = w;
    return true;
}

bool CVrmlControl::CreateHeadless() {
    if (!browser_) {
        browser_ = std::make_unique<vrml::Browser>(settings_);
    }
    return true;
}

bool CVrmlControl::IsCreated() const {
    return browser_ != nullptr;
}

QWidget* CVrmlControl::GetWindow() const {
    return window_.data();
}

vrml::BrowserWidget* CVrmlControl::widget() const {
    return static_cast<vrml::BrowserWidget*>(window_.data());
}

void CVrmlControl::MoveWindow(int x, int y, int width, int height) {
    if (window_) {
        window_->setGeometry(x, y, width, height);
    } else if (browser_) {
        browser_->setViewportSize(width, height);
    }
}

void CVrmlControl::DestroyWindow() {
    delete window_.data();
    window_ = nullptr;
}

void CVrmlControl::SetWindowText(const std::string& text) {
    windowText_ = text;
    if (window_) {
        window_->setWindowTitle(QString::fromStdString(text));
    }
}

std::string CVrmlControl::GetWindowText() const {
    return windowText_;
}

void CVrmlControl::SetEventCallback(vrml::BrowserEventCallback callback) {
    browser().setEventCallback(std::move(callback));
}

vrml::Browser& CVrmlControl::browser() {
    if (!browser_) {
        throw CVrmlControlError(kNotCreated);
    }
    return *browser_;
}

vrml::Browser* CVrmlControl::GetBrowser() const {
    return browser_.get();
}

std::string CVrmlControl::GetUrl() {
    return browser().url();
}

void CVrmlControl::SetUrl(const std::string& url) {
    browser().load(url);
}

std::string CVrmlControl::GetRenderMode() {
    return browser().renderMode();
}

void CVrmlControl::SetRenderMode(const std::string& mode) {
    browser().setRenderMode(mode);
}

short CVrmlControl::GetHeadlight() {
    return browser().headlight();
}

void CVrmlControl::SetHeadlight(short on) {
    browser().setHeadlight(on);
}

bool CVrmlControl::GetTourPlaying() {
    return browser().tourPlaying();
}

void CVrmlControl::SetTourPlaying(bool play) {
    browser().setTourPlaying(play);
}

std::string CVrmlControl::GetViewpointName() {
    return browser().viewpointName();
}

void CVrmlControl::SetWorldLabelA(const std::string& text) {
    browser().setWorldLabel(0, text);
}

void CVrmlControl::SetWorldLabelB(const std::string& text) {
    browser().setWorldLabel(1, text);
}

NodeHandle CVrmlControl::CreateVrmlFromString(const std::string& vrml) {
    return browser().createFromString(vrml);
}

NodeHandle CVrmlControl::GetNodeByName(const std::string& name) {
    return browser().nodeByName(name);
}

void CVrmlControl::AddNode(NodeHandle node) {
    browser().addNode(node);
}

void CVrmlControl::SetNodeName(NodeHandle node, const std::string& name) {
    browser().setNodeName(node, name);
}

std::string CVrmlControl::DescribeNode(NodeHandle node) {
    return browser().describeNode(node);
}

bool CVrmlControl::SaveWorld(const std::string& path, std::string* reason) {
    return browser().save(path, reason);
}

void CVrmlControl::RecordViewpoint(const std::string& name) {
    browser().recordViewpoint(name);
}

bool CVrmlControl::InvokeOption(bool on) {
    return browser().invokeOption(on);
}

bool CVrmlControl::RemoveNode(NodeHandle node) {
    return browser().removeNode(node);
}

void CVrmlControl::SetViewpoint(float posX, float posY, float posZ, float axisX, float axisY,
                                float axisZ, float angle, long) {
    browser().setCamera(vrml::ViewRecord{posX, posY, posZ, axisX, axisY, axisZ, angle});
}

void CVrmlControl::GetViewpoint(float* posX, float* posY, float* posZ, float* axisX, float* axisY,
                                float* axisZ, float* angle, long) {
    const vrml::ViewRecord v = browser().camera();
    float* out[] = {posX, posY, posZ, axisX, axisY, axisZ, angle};
    const float in[] = {v.posX, v.posY, v.posZ, v.axisX, v.axisY, v.axisZ, v.angle};
    for (int i = 0; i < 7; ++i) {
        if (out[i] != nullptr) {
            *out[i] = in[i];
        }
    }
}

bool CVrmlControl::GetBoundingBox(NodeHandle, long, float* minX, float* minY, float* minZ,
                                  float* maxX, float* maxY, float* maxZ) {
    const vrml::BoxRecord box = browser().boundingBox();
    float* out[] = {minX, minY, minZ, maxX, maxY, maxZ};
    for (int i = 0; i < 6; ++i) {
        if (out[i] != nullptr) {
            *out[i] = box[static_cast<size_t>(i)];
        }
    }
    return true;
}

void CVrmlControl::SetAvatarMode(bool on) {
    browser().setAvatarMode(on);
}

bool CVrmlControl::GetAvatarMode() {
    return browser().avatarMode();
}

void CVrmlControl::SetAvatarUrl(const std::string& url) {
    browser().setAvatarUrl(url);
}

QImage CVrmlControl::GrabPixels() {
    return window_ ? widget()->grabPixels() : QImage();
}

QImage CVrmlControl::DrawOffscreen(int width, int height, std::string* why) {
    return vrml::drawOffscreen(browser(), width, height, why);
}

void CVrmlControl::PrepareOffscreen() {
    vrml::prepareOffscreen();
    offscreenPrepared_ = true;
}

int CVrmlControl::FramesDrawn() const {
    return window_ ? widget()->framesDrawn() : 0;
}
