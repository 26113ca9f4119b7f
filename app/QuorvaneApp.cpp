#include "app/QuorvaneApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <iostream>

#include "app/AboutDlg.h"
#include "app/BatchCapture.h"
#include "app/BundledServer.h"
#include "app/FileDialog.h"
#include "app/MainFrame.h"
#include "app/QuorvaneDoc.h"
#include "app/ShellRegistration.h"
#include "app/SingleInstance.h"
#include "view/AddressState.h"
#include "view/CommandIds.h"

namespace {

constexpr char kOrganisation[] = "Vexora";
constexpr char kApplication[] = "Quorvane";
constexpr char kDesktopEntryName[] = "com.vexora.Quorvane";
constexpr char kOwnExecutable[] = "/proc/self/exe";

std::string AbsolutePath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

constexpr char kNoAnswer[] =
    "Quorvane is already running but does not answer; the world was not opened there.";

// The worlds of the command line as they are handed to a running instance:
// web addresses, and readable files by their full paths. Empty when there
// is nothing to hand over, or a file this start cannot open: this start
// then reports the error itself.
std::vector<std::string> WorldsToHandOver(const CCommandLineInfo& info) {
    if (info.m_nShellCommand != CCommandLineInfo::Shell::FileOpen) {
        return {};
    }
    std::vector<std::string> handed;
    for (const std::string& world : info.m_worlds) {
        const QFileInfo file(QString::fromStdString(world));
        if (!IsWebAddress(world) && !(file.isFile() && file.isReadable())) {
            return {};
        }
        handed.push_back(IsWebAddress(world) ? world : AbsolutePath(world));
    }
    return handed;
}

}  // namespace

CQuorvaneApp::CQuorvaneApp() = default;

CQuorvaneApp::~CQuorvaneApp() = default;

std::span<const CmdEntry<CQuorvaneApp>> CQuorvaneApp::GetMessageMap() {
    static const CmdEntry<CQuorvaneApp> map[] = {
        {ID_APP_ABOUT, &CQuorvaneApp::OnAppAbout},
        {ID_FILE_NEW, &CQuorvaneApp::OnFileNew},
        {ID_FILE_OPEN, &CQuorvaneApp::OnFileOpen},
        {ID_APP_EXIT, &CQuorvaneApp::OnAppExit},
    };
    return map;
}

bool CQuorvaneApp::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI) ||
           OnRecentFileMsg(id, phase, pCmdUI);
}

// The recent-file items: enabled for the entries the list holds.
bool CQuorvaneApp::OnRecentFileMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    const int index = static_cast<int>(id) - static_cast<int>(ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_recentFiles.GetSize()) {
        return false;
    }
    const bool listed = index < static_cast<int>(m_recentFiles.Files().size());
    switch (phase) {
        case CmdPhase::Update:
            pCmdUI->Enable(listed);
            return true;
        case CmdPhase::Execute:
            OnOpenRecentFile(index);
            return true;
        case CmdPhase::Probe:
            return listed;
    }
    return false;
}

std::optional<int> RunWithoutDisplay(const CCommandLineInfo& info) {
    using Shell = CCommandLineInfo::Shell;
    switch (info.m_nShellCommand) {
        case Shell::Help:
            std::cout << HelpText();
            return 0;
        case Shell::Version:
            std::cout << VersionText();
            return 0;
        case Shell::Error:
            std::cerr << "quorvane: " << info.m_strError << "\n" << HelpText();
            return kExitFailed;
        case Shell::RegisterDesktop: {
            QTextStream out(stdout);
            return RunRegisterDesktop(QFileInfo(kOwnExecutable).canonicalFilePath(),
                                      CShellFolders::FromEnvironment(), out);
        }
        case Shell::Capture:
        case Shell::FileOpen:
        case Shell::FileNew:
            break;
    }
    return std::nullopt;
}

int CQuorvaneApp::Run(const QStringList& arguments) {
    const CCommandLineInfo info = ParseCommandLine(arguments);
    if (const std::optional<int> status = RunWithoutDisplay(info)) {
        return *status;
    }
    if (info.m_nShellCommand == CCommandLineInfo::Shell::Capture) {
        return RunBatchCapture(info.m_strFileName, info.m_strCaptureTo, info.m_captureSize,
                               std::cerr);
    }
    QCoreApplication::setOrganizationName(kOrganisation);
    QCoreApplication::setApplicationName(kApplication);
    QGuiApplication::setDesktopFileName(kDesktopEntryName);
    // Before the window is built: worlds handed over meanwhile wait.
    m_bOrderedOpens = true;
    ClaimInstance();
    if (const std::vector<std::string> worlds = WorldsToHandOver(info);
        !m_pInstance && !worlds.empty()) {
        return HandOver(worlds) ? 0 : kExitFailed;
    }
    if (!InitInstance(info)) {
        return ExitInstance(kExitFailed);
    }
    // The message loop begins with an idle pass, before it takes the first
    // queued message: the start-up restore of the saved camera then always
    // finds the first world still loading, which binds its own viewpoint.
    m_pMainWnd->OnIdleUpdateCmdUI();
    return ExitInstance(QApplication::exec());
}

int CQuorvaneApp::ExitInstance(int status) {
    m_pInstance.reset();
    m_pMainWnd.reset();
    m_pDocument.reset();
    m_pServer.reset();
    return status;
}

bool CQuorvaneApp::InitInstance(const CCommandLineInfo& info) {
    // Control hosting needs no set-up here; the control starts with the view.
    QCoreApplication::setOrganizationName(kOrganisation);
    QCoreApplication::setApplicationName(kApplication);
    m_recentFiles.ReadList();
    g_strAddressUrl = DefaultWorldUrl();
    if (!CreateDocTemplate()) {
        return false;
    }
    EnableShellOpen();
    // Before any world loads, so that the default web addresses answer.
    m_pServer = std::make_unique<CBundledServer>();
    m_pServer->StartIfNeeded();
    if (!ProcessShellCommand(info)) {
        return false;
    }
    m_pMainWnd->setAcceptDrops(true);
    m_pMainWnd->show();
    return true;
}

bool CQuorvaneApp::CreateDocTemplate() {
    m_pDocument = std::make_unique<CQuorvaneDoc>();
    m_pDocument->SetPathAdded([this](const std::string& path) { AddToRecentFileList(path); });
    m_pDocument->SetOpenEnded(
        [this](const std::string& path, bool shown) { OnOpenEnded(path, shown); });
    m_pMainWnd = std::make_unique<CMainFrame>(this);
    m_pMainWnd->SetOpenDocument([this](const std::string& path) { return OpenDocumentFile(path); });
    if (!m_pMainWnd->LoadFrame(m_pDocument.get(), [this] { return m_recentFiles.Files(); })) {
        return false;
    }
    if (m_controlStarter) {
        m_pMainWnd->GetActiveView()->SetControlStarter(m_controlStarter);
    }
    return true;
}

// The owner of the instance socket, or nobody when a live instance owns it.
void CQuorvaneApp::ClaimInstance() {
    m_bInstanceClaimed = true;
    m_pInstance = m_bOrderedOpens ? std::make_unique<CSingleInstance>()
                                  : std::make_unique<CSingleInstance>(CSingleInstance::Siblings());
    if (!m_pInstance->Claim(CSingleInstance::ServerName())) {
        m_pInstance.reset();
    }
}

void CQuorvaneApp::EnableShellOpen() {
    if (!m_bInstanceClaimed) {
        ClaimInstance();
    }
    if (!m_pInstance) {
        return;
    }
    m_pInstance->SetOpenFile([this](const std::string& world) {
        OpenWorld(world);
        m_pMainWnd->raise();
        m_pMainWnd->activateWindow();
    });
}

// The worlds of the command line, in order. A started program's own
// worlds take their turn among those handed over at the same moment (see
// CSingleInstance::Queue). False when none of them can be opened.
bool CQuorvaneApp::ProcessShellCommand(const CCommandLineInfo& info) {
    if (info.m_nShellCommand != CCommandLineInfo::Shell::FileOpen) {
        OnFileNew();
        return true;
    }
    bool opened = false;
    if (!m_bOrderedOpens || !m_pInstance) {
        for (const std::string& world : info.m_worlds) {
            opened = OpenWorld(world) || opened;
        }
        return opened;
    }
    OnFileNew();
    for (const std::string& world : info.m_worlds) {
        const std::string full = IsWebAddress(world) ? world : AbsolutePath(world);
        if (IsWebAddress(world) || m_pDocument->CanOpen(full)) {
            m_pInstance->Queue(QCoreApplication::applicationPid(), full);
            opened = true;
        }
    }
    return opened;
}

void CQuorvaneApp::SetControlStarter(CQuorvaneView::ControlStarter starter) {
    m_controlStarter = std::move(starter);
    if (m_pMainWnd) {
        m_pMainWnd->GetActiveView()->SetControlStarter(m_controlStarter);
    }
}

// The frame becomes the main window once a document is in it; then the
// view learns of the document.
void CQuorvaneApp::InitialUpdateFrame() {
    AfxSetMainWnd(m_pMainWnd.get());
    m_pMainWnd->GetActiveView()->OnInitialUpdate();
    m_pMainWnd->OnUpdateFrameTitle();
}

bool CQuorvaneApp::OpenDocumentFile(const std::string& path) {
    const std::string full = AbsolutePath(path);
    if (!m_pDocument->IsOpening()) {
        return StartOpening(full);
    }
    if (!m_pDocument->CanOpen(full)) {
        return false;
    }
    m_openQueue.push_back(full);
    return true;
}

// A file (a full path) becomes the document once shown; a web address is
// shown in an untitled document.
bool CQuorvaneApp::StartOpening(const std::string& world) {
    if (IsWebAddress(world)) {
        m_pDocument->OnNewDocument();
        m_pDocument->BeginOpen(world, false);
    } else if (m_pDocument->OnOpenDocument(world)) {
        m_pDocument->BeginOpen(world, true);
    } else {
        return false;
    }
    InitialUpdateFrame();
    return true;
}

// Each world to the running instance, in order; a message when it does not
// answer.
bool CQuorvaneApp::HandOver(const std::vector<std::string>& worlds) {
    for (const std::string& world : worlds) {
        if (!CSingleInstance::HandOver(CSingleInstance::ServerName(), world)) {
            AfxMessageBox(kNoAnswer, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

bool CQuorvaneApp::OpenWorld(const std::string& world) {
    if (!IsWebAddress(world)) {
        return OpenDocumentFile(world);
    }
    if (m_pDocument->IsOpening()) {
        m_openQueue.push_back(world);
        return true;
    }
    return StartOpening(world);
}

// A file shown joins the recent files; then the next waiting world opens,
// once the control has finished reporting this one.
void CQuorvaneApp::OnOpenEnded(const std::string& world, bool shown) {
    if (shown && !IsWebAddress(world)) {
        AddToRecentFileList(world);
    }
    if (m_openQueue.empty() || !m_pMainWnd) {
        return;
    }
    QTimer::singleShot(0, m_pMainWnd.get(), [this] {
        while (!m_openQueue.empty() && !m_pDocument->IsOpening()) {
            const std::string next = m_openQueue.front();
            m_openQueue.pop_front();
            StartOpening(next);
        }
    });
}

void CQuorvaneApp::AddToRecentFileList(const std::string& path) {
    m_recentFiles.Add(path);
    m_recentFiles.WriteList();
}

void CQuorvaneApp::OnOpenRecentFile(int index) {
    const std::string path = m_recentFiles.Files().at(index);
    if (!OpenDocumentFile(path)) {
        m_recentFiles.Remove(index);
        m_recentFiles.WriteList();
    }
}

void CQuorvaneApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd.get());
    about.exec();
}

void CQuorvaneApp::OnFileNew() {
    m_openQueue.clear();
    m_pDocument->OnNewDocument();
    InitialUpdateFrame();
}

void CQuorvaneApp::OnFileOpen() {
    const std::string path =
        AfxPromptFileName(FileDialogKind::Open, std::string(), m_pMainWnd.get());
    if (!path.empty()) {
        OpenDocumentFile(path);
    }
}

void CQuorvaneApp::OnAppExit() {
    m_pMainWnd->close();
}
