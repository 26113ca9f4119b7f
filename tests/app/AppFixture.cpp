#include "AppFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "app/AddressBar.h"
#include "app/FileDialog.h"
#include "app/MainFrame.h"
#include "app/QuorvaneDoc.h"
#include "app/StatusBar.h"
#include "support/UserFolders.h"
#include "view/AddressState.h"
#include "view/AppSettings.h"
#include "view/FrameHost.h"
#include "view/HistoryFile.h"
#include "view/QuorvaneView.h"
#include "vrml/Browser.h"

namespace apptest {

bool StartHeadless(CVrmlControl& control, QWidget*, const QRect&) {
    return control.CreateHeadless();
}

bool StartWindowed(CVrmlControl& control, QWidget* parent, const QRect& rect) {
    return control.Create(parent, rect, 1);
}

bool StartNever(CVrmlControl&, QWidget*, const QRect&) {
    return false;
}

bool WaitFor(const std::function<bool()>& pred, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return pred();
}

void RunIdle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool CommandRecorder::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    if (std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end()) {
        return false;
    }
    switch (phase) {
        case CmdPhase::Execute:
            executed.push_back(id);
            return true;
        case CmdPhase::Update:
            if (!m_bWithUpdate) {
                return false;
            }
            ++updates;
            pCmdUI->Enable(true);
            return true;
        case CmdPhase::Probe:
            return true;
    }
    return false;
}

void AppTest::SetUp() {
    qvtest::IsolateUserFolders();
    OpenAppSettings()->clear();
    OpenAppSettings()->setValue(kSettingBinFolder, QString::fromStdString(dir.file("bin")));
    OpenAppSettings()->setValue(kSettingServerAutoStart, false);  // tests bring their own
    g_strAddressText.clear();
    g_strAddressSeen = "fudge";
    g_strAddressUrl = DefaultWorldUrl();
    g_strHistoryPath.clear();
    AfxSetMessageBoxHandler([this](const std::string& text, unsigned) {
        boxes.push_back(text);
        if (onBox) {
            onBox(text);
        }
        return IDOK;
    });
    AfxSetFileDialogHandler([this](FileDialogKind, const std::string&) {
        if (nextFileNames.empty()) {
            return std::string();
        }
        std::string name = nextFileNames.front();
        nextFileNames.erase(nextFileNames.begin());
        return name;
    });
}

void AppTest::TearDown() {
    app.reset();
    AfxSetMessageBoxHandler({});
    AfxSetFileDialogHandler({});
}

bool AppTest::Start(const QStringList& arguments, CQuorvaneView::ControlStarter starter) {
    app = std::make_unique<CQuorvaneApp>();
    app->SetControlStarter(std::move(starter));
    return app->InitInstance(ParseCommandLine(QStringList{"quorvane"} + arguments));
}

std::string AppTest::WaitForLoad() {
    vrml::Browser* browser = View().m_pControl ? View().m_pControl->GetBrowser() : nullptr;
    if (browser == nullptr) {
        return {};
    }
    WaitFor([browser] { return !browser->isBusy(); });
    return browser->url();
}

bool AppTest::WaitForDocument(const std::string& path) {
    CQuorvaneDoc* document = app->GetDocument();
    WaitFor([&] { return !document->IsOpening() && document->GetPathName() == path; });
    RunIdle();  // the caption follows at an idle pass
    return !document->IsOpening() && document->GetPathName() == path;
}

CMainFrame& AppTest::Frame() const {
    return *app->GetMainWnd();
}

CQuorvaneView& AppTest::View() const {
    return *Frame().GetActiveView();
}

std::string AppTest::StatusText() const {
    return Frame().StatusBar()->GetWindowText();
}

}  // namespace apptest
