#pragma once
// CVrmlControl: the one way the program drives the browser component.
// One method per control operation; an operation that cannot be carried out
// throws CVrmlControlError, which the command dispatcher turns into a
// message box.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "vrml/BrowserEvent.h"
#include "vrml/BrowserSettings.h"
#include "vrml/NodeHandle.h"

namespace vrml {
class Browser;
class BrowserWidget;
}  // namespace vrml

using NodeHandle = vrml::NodeHandle;

class CVrmlControlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CVrmlControl {
  public:
    explicit CVrmlControl(vrml::BrowserSettings settings = {});
    ~CVrmlControl();
    CVrmlControl(const CVrmlControl&) = delete;
    CVrmlControl& operator=(const CVrmlControl&) = delete;

    // Starts the control as a visible child window of parent. False when it
    // cannot start (for instance, no OpenGL context of the needed kind).
    bool Create(QWidget* parent, const QRect& rect, int id = 1);
    // Starts the control without a window: everything but drawing works.
    bool CreateHeadless();
    bool IsCreated() const;

    // The control's window, when it has one.
    QWidget* GetWindow() const;
    void MoveWindow(int x, int y, int width, int height);
    void DestroyWindow();
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    void SetEventCallback(vrml::BrowserEventCallback callback);

    // The control operations.
    std::string GetUrl();
    void SetUrl(const std::string& url);
    std::string GetRenderMode();
    void SetRenderMode(const std::string& mode);
    short GetHeadlight();
    void SetHeadlight(short on);
    bool GetTourPlaying();
    void SetTourPlaying(bool play);
    std::string GetViewpointName();
    void SetWorldLabelA(const std::string& text);
    void SetWorldLabelB(const std::string& text);
    NodeHandle CreateVrmlFromString(const std::string& vrml);
    NodeHandle GetNodeByName(const std::string& name);
    void AddNode(NodeHandle node);
    void SetNodeName(NodeHandle node, const std::string& name);
    std::string DescribeNode(NodeHandle node);
    // False when nothing was written, with the reason in *reason.
    bool SaveWorld(const std::string& path, std::string* reason = nullptr);
    void RecordViewpoint(const std::string& name);
    bool InvokeOption(bool on);
    bool RemoveNode(NodeHandle node);
    void SetViewpoint(float posX, float posY, float posZ, float axisX, float axisY, float axisZ,
                      float angle, long mode);
    void GetViewpoint(float* posX, float* posY, float* posZ, float* axisX, float* axisY,
                      float* axisZ, float* angle, long mode);
    bool GetBoundingBox(NodeHandle node, long mode, float* minX, float* minY, float* minZ,
                        float* maxX, float* maxY, float* maxZ);
    void SetAvatarMode(bool on);
    bool GetAvatarMode();
    void SetAvatarUrl(const std::string& url);

    // The pixels of the control's window exactly as shown (null without a window).
    QImage GrabPixels();
    // How many frames the window has drawn (0 without a window).
    int FramesDrawn() const;
    // One frame drawn off screen at that size, with or without a window and
    // a display; null when no OpenGL context can be had (why says so).
    QImage DrawOffscreen(int width, int height, std::string* why);
    // Starts making what DrawOffscreen draws with, in the background.
    void PrepareOffscreen();

    // The browser behind the control, for tests and the batch mode.
    vrml::Browser* GetBrowser() const;

  private:
    vrml::Browser& browser();

    vrml::BrowserWidget* widget() const;

    vrml::BrowserSettings settings_;
    std::unique_ptr<vrml::Browser> browser_;
    QPointer<QWidget> window_;  // owned by its parent widget
    std::string windowText_;
    bool offscreenPrepared_ = false;  // waited for before the control goes
};
