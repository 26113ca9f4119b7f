#include "app/QuorvaneApp.h"

#include <QApplication>
#include <QFileInfo>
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

std::string AbsolutePath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

constexpr char kNoAnswer[] =
    "Quorvane is already running but does not answer; the file was not opened there.";

// Only a file this start could open is handed to a running instance; for
// anything else this start reports the error itself.
bool CanHandOver(const CCommandLineInfo& info) {
    const QFileInfo file(QString::fromStdString(info.m_strFileName));
    return info.m_nShellCommand == CCommandLineInfo::Shell::FileOpen && file.isFile() &&
           file.isReadable();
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

int CQuorvaneApp::Run(const QStringList& arguments) {
    const CCommandLineInfo info = ParseCommandLine(arguments);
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
        case Shell::Capture:
            return RunBatchCapture(info.m_strFileName, info.m_strCaptureTo, info.m_captureSize,
                                   std::cerr);
        case Shell::FileOpen:
        case Shell::FileNew:
            break;
    }
    QCoreApplication::setOrganizationName(kOrganisation);
    QCoreApplication::setApplicationName(kApplication);
    // Before the window is built: files handed over meanwhile wait.
    m_bOrderedOpens = true;
    ClaimInstance();
    if (!m_pInstance && CanHandOver(info)) {
        if (CSingleInstance::HandOver(CSingleInstance::ServerName(),
                                      AbsolutePath(info.m_strFileName))) {
            return 0;
        }
        AfxMessageBox(kNoAnswer, MB_OK | MB_ICONEXCLAMATION);
        return kExitFailed;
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
    RegisterShellFileTypes(QCoreApplication::applicationFilePath(),
                           CShellFolders::FromEnvironment());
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
    m_pInstance->SetOpenFile([this](const std::string& path) {
        OpenDocumentFile(path);
        m_pMainWnd->raise();
        m_pMainWnd->activateWindow();
    });
}

// A started program's own file takes its turn among files handed over at
// the same moment (see CSingleInstance::Queue).
bool CQuorvaneApp::ProcessShellCommand(const CCommandLineInfo& info) {
    if (info.m_nShellCommand != CCommandLineInfo::Shell::FileOpen) {
        OnFileNew();
        return true;
    }
    if (!m_bOrderedOpens || !m_pInstance) {
        return OpenDocumentFile(info.m_strFileName);
    }
    const std::string full = AbsolutePath(info.m_strFileName);
    if (!m_pDocument->CanOpen(full)) {
        return false;
    }
    OnFileNew();
    m_pInstance->Queue(QCoreApplication::applicationPid(), full);
    return true;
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

bool CQuorvaneApp::StartOpening(const std::string& full) {
    if (!m_pDocument->OnOpenDocument(full)) {
        return false;
    }
    m_pDocument->BeginOpen(full);
    InitialUpdateFrame();
    return true;
}

// A file shown joins the recent files; then the next waiting file opens,
// once the control has finished reporting this one.
void CQuorvaneApp::OnOpenEnded(const std::string& path, bool shown) {
    if (shown) {
        AddToRecentFileList(path);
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
