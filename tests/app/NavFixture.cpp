#include "NavFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include "app/AddressBar.h"
#include "app/FrameMenu.h"
#include "app/MainFrame.h"
#include "view/AppSettings.h"
#include "view/HudOverlay.h"
#include "view/ModuleValues.h"
#include "view/RecordedViews.h"
#include "view/RememberView.h"
#include "view/SavedViewpoint.h"
#include "view/TourState.h"

namespace apptest {

namespace {

constexpr char kHudWorld[] =
    "#VRML V2.0 utf8\n"
    "Transform { translation 0 0 -2 children Shape { geometry Box { size 0.4 0.1 0.01 } } }\n";
constexpr char kHomeWorld[] =
    "#VRML V2.0 utf8\nWorldInfo { title \"Home\" }\nShape { geometry Box { size 9 0.1 9 } }\n";

void ResetNavigationGlobals() {
    g_bPlayTour = 1;
    g_bLoopTour = 0;
    g_strHudState = "n";
    g_pHudNode = {};
    g_nViewCount = 1;
    g_strViewName = "View_";
    g_strRestorePending = "yes";
    g_savedViewpoint = {};
    g_strRgbHudState = "n";
    g_pRgbHudNode = {};
}

}  // namespace

void AnswerNextDialog(std::function<void(QDialog&)> answer) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(5);
}

void ConfirmDialogWith(QDialog& dialog, const std::string& text) {
    dialog.findChild<QLineEdit*>()->setText(QString::fromStdString(text));
    dialog.findChild<QPushButton*>("1")->click();
}

void NavTest::SetUp() {
    AppTest::SetUp();
    ResetNavigationGlobals();
    root.write("hud.wrl", kHudWorld);
    root.write("vrml/wrl/index.wrl", kHomeWorld);
    root.write("box.wrl", kBoxWorld);
    worlds::WorldServer::Options options;
    options.root = root.path();
    options.port = 0;
    options.threads = 8;
    options.log = [this](const std::string& line) {
        std::lock_guard lock(m_logMutex);
        m_log.push_back(line);
    };
    std::string error;
    ASSERT_TRUE(server.start(options, &error)) << error;
    for (const char* key : {kSettingLocalServer, kSettingHomeSite, kSettingSearchService}) {
        OpenAppSettings()->setValue(key, QString::fromStdString(Base()));
    }
}

void NavTest::TearDown() {
    AppTest::TearDown();
    server.stop();
}

bool NavTest::StartNav(const QStringList& arguments, CQuorvaneView::ControlStarter starter) {
    if (!Start(arguments, std::move(starter))) {
        return false;
    }
    if (View().m_pControl) {
        View().m_pControl->SetEventCallback([this](const vrml::BrowserEvent& event) {
            if (event.kind == vrml::BrowserEvent::Kind::LoadStarted) {
                loads.push_back(event.url);
            }
            Frame().ShowBrowserEvent(event);
        });
    }
    RunIdle();  // the program's first idle pass, with the start-up restore
    return true;
}

void NavTest::Press(unsigned id) {
    if (QAction* button = Frame().ButtonBar()->ActionOf(id)) {
        RunIdle();  // the idle pass enables the buttons
        EXPECT_TRUE(button->isEnabled()) << id;
        button->trigger();
        return;
    }
    if (QAction* item = OpenMenuOf(id)) {
        item->trigger();
    }
}

QAction* NavTest::OpenMenuOf(unsigned id) {
    QAction* item = Frame().Menu()->ActionOf(id);
    EXPECT_NE(item, nullptr) << id;
    if (item != nullptr) {
        Frame().Menu()->UpdatePopup(qobject_cast<QMenu*>(item->parent()));
    }
    return item;
}

vrml::Browser& NavTest::Browser() const {
    return *View().m_pControl->GetBrowser();
}

std::string NavTest::Load(const std::string& url) {
    View().LoadUrl(url);
    return WaitForLoad();
}

std::vector<std::string> NavTest::Requests() const {
    std::lock_guard lock(m_logMutex);
    return m_log;
}

}  // namespace apptest
