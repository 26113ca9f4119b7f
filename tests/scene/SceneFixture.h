#pragma once
// A view with the scene commands attached and a real control, a bin folder
// of the test's own, and the message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "control/VrmlControl.h"
#include "scene/AvatarCommands.h"
#include "scene/Ground.h"
#include "scene/PointLight.h"
#include "scene/SceneBox.h"
#include "scene/SceneCommands.h"
#include "scene/Sky.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"
#include "view/AppSettings.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"
#include "view/SavedViewpoint.h"

namespace qvtest {

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        IsolateUserFolders();
        OpenAppSettings()->setValue(kSettingBinFolder, QString::fromStdString(binFolder()));
        QDir().mkpath(QString::fromStdString(binFolder()));
        m_previousBoxes = AfxSetMessageBoxHandler([this](const std::string& text, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        g_sceneBox = {};
        g_savedViewpoint = {};
        g_pLightNode = g_pGroundNode = g_pSkyNode = NodeHandle{};
        g_nAvatarIndex = 0;
        commands = std::make_unique<CSceneCommands>(view);
    }

    void TearDown() override {
        AfxSetMessageBoxHandler(m_previousBoxes);
        OpenAppSettings()->remove(kSettingBinFolder);
    }

    std::string binFolder() const { return dir.file("bin"); }

    void startHeadless() {
        view.m_pControl = std::make_unique<CVrmlControl>();
        ASSERT_TRUE(view.m_pControl->CreateHeadless());
        listen();
    }

    // Records the control's events from now on.
    void listen() {
        control().SetEventCallback([this](const vrml::BrowserEvent& e) { events.push_back(e); });
    }

    CVrmlControl& control() { return *view.m_pControl; }

    // Loads a world of that body and waits until it is shown.
    bool load(const std::string& body) {
        const std::string path =
            dir.write("world" + std::to_string(++m_worlds) + ".wrl", "#VRML V2.0 utf8\n" + body);
        const std::size_t before = events.size();
        control().SetUrl(path);
        const auto done = [&](vrml::BrowserEvent::Kind kind) {
            for (std::size_t i = before; i < events.size(); ++i) {
                if (events[i].kind == kind) {
                    return true;
                }
            }
            return false;
        };
        waitUntil([&] {
            return done(vrml::BrowserEvent::Kind::Loaded) || done(vrml::BrowserEvent::Kind::Failed);
        });
        return done(vrml::BrowserEvent::Kind::Loaded);
    }

    // Runs a command through the view's routing, as a bar button does.
    void run(unsigned id) { ASSERT_TRUE(view.OnCmdMsg(id, CmdPhase::Execute, nullptr)); }

    // What the control says is registered under name.
    std::string described(const std::string& name) {
        return control().DescribeNode(control().GetNodeByName(name));
    }

    TempDir dir;
    CQuorvaneView view;
    std::unique_ptr<CSceneCommands> commands;
    std::vector<std::string> boxes;
    std::vector<vrml::BrowserEvent> events;

  private:
    MessageBoxHandler m_previousBoxes;
    int m_worlds = 0;
};

}  // namespace qvtest
