#include "SceneViewFixture.h"

#include <QSettings>

#include "support/EventLoop.h"
#include "support/UserFolders.h"
#include "view/AppSettings.h"
#include "vrml/Browser.h"
#include "vrml/BrowserWidget.h"

namespace scenetest {

void SceneViewTest::SetUp() {
    qvtest::IsolateUserFolders();
    OpenAppSettings()->clear();
    AfxSetMainWnd(&frame);
    AfxSetMessageBoxHandler([this](const std::string& text, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
}

void SceneViewTest::TearDown() {
    view.reset();
    host.reset();
    AfxSetMainWnd(nullptr);
    AfxSetMessageBoxHandler({});
    OpenAppSettings()->clear();
}

bool SceneViewTest::StartView(Control kind, QSize size) {
    if (kind == Control::Windowed && !vrml::BrowserWidget::openGLAvailable()) {
        return false;
    }
    host = std::make_unique<QWidget>();
    host->resize(size);
    view = std::make_unique<CQuorvaneView>(host.get());
    view->resize(size);
    view->SetControlStarter([kind](CVrmlControl& control, QWidget* parent, const QRect& rect) {
        switch (kind) {
            case Control::Headless:
                return control.CreateHeadless();
            case Control::Windowed:
                return control.Create(parent, rect, 1);
            case Control::None:
                break;
        }
        return false;
    });
    host->show();
    view->OnInitialUpdate();
    return kind == Control::None || view->m_pControl != nullptr;
}

bool SceneViewTest::LoadWorld(const std::string& name, const std::string& body) {
    return LoadFile(dir.write(name, "#VRML V2.0 utf8\n" + body));
}

bool SceneViewTest::LoadFile(const std::string& path) {
    vrml::Browser* browser = Ctl().GetBrowser();
    view->LoadUrl(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    return qvtest::waitUntil([&] { return !browser->isBusy() && browser->url().ends_with(name); });
}

void SceneViewTest::SetSetting(const char* key, const std::string& value) const {
    OpenAppSettings()->setValue(key, QString::fromStdString(value));
}

}  // namespace scenetest
