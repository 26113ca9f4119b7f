#pragma once
// A view with a running control (headless or in a shown window), user
// folders and settings of the test's own, and the frame's status texts and
// message boxes recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"

namespace scenetest {

// Records what the view and the scene commands tell the frame.
class RecordingFrame : public IFrameHost {
  public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void ShowBrowserEvent(const vrml::BrowserEvent&) override {}
    QWidget* MainWindow() override { return nullptr; }

    std::vector<std::string> statusTexts;
};

class SceneViewTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    enum class Control { Headless, Windowed, None };
    // Creates the view and its control; false when that kind cannot start
    // here (no OpenGL).
    bool StartView(Control kind, QSize size = QSize(160, 120));
    CVrmlControl& Ctl() const { return *view->m_pControl; }
    // Loads a world written into the test folder and waits for it.
    bool LoadWorld(const std::string& name, const std::string& body);
    bool LoadFile(const std::string& path);
    void SetSetting(const char* key, const std::string& value) const;

    qvtest::TempDir dir;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CQuorvaneView> view;
    RecordingFrame frame;
    std::vector<std::string> boxes;
};

}  // namespace scenetest
