#pragma once
// CQuorvaneApp: starts the program (InitInstance), owns the one document
// and the main frame, and handles New, Open, the recent files, About and Exit.
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RecentFileList.h"
#include "view/CmdTarget.h"
#include "view/QuorvaneView.h"

class CBundledServer;
class CMainFrame;
class CQuorvaneDoc;
class CSingleInstance;

constexpr int kRecentFileCount = 8;
constexpr int kExitFailed = 1;

// What runs without a display: --help, --version, a wrong command line and
// --register-desktop. Their exit status; nothing for the window or the
// batch capture.
std::optional<int> RunWithoutDisplay(const CCommandLineInfo& info);

class CQuorvaneApp : public CCmdTarget {
  public:
    CQuorvaneApp();
    ~CQuorvaneApp() override;

    // The whole run: --help, --version, --register-desktop, the batch
    // capture, a hand-over to a running instance, or InitInstance and the
    // event loop. The exit status.
    int Run(const QStringList& arguments);
    // Start-up; false ends the program (after the framework's message).
    bool InitInstance(const CCommandLineInfo& info);
    // Ends the run while the Qt application still exists: the windows, the
    // document and the instance socket go. Returns the exit status.
    int ExitInstance(int status);

    // The control start used by the view (tests make it fail or headless).
    void SetControlStarter(CQuorvaneView::ControlStarter starter);
    // Opens a file as the document: false (after the framework's message)
    // when it cannot be read. While another file is being opened it waits
    // its turn, so files opened together are shown in the order given.
    bool OpenDocumentFile(const std::string& path);
    // A file as a document, a web address into an untitled document.
    bool OpenWorld(const std::string& world);
    void AddToRecentFileList(const std::string& path);

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    CQuorvaneDoc* GetDocument() const { return m_pDocument.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    const CBundledServer* BundledServer() const { return m_pServer.get(); }

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

  private:
    static std::span<const CmdEntry<CQuorvaneApp>> GetMessageMap();
    bool OnRecentFileMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI);
    void OnOpenRecentFile(int index);
    bool CreateDocTemplate();
    void ClaimInstance();
    void EnableShellOpen();
    bool ProcessShellCommand(const CCommandLineInfo& info);
    void InitialUpdateFrame();
    bool StartOpening(const std::string& world);
    void OnOpenEnded(const std::string& world, bool shown);
    static bool HandOver(const std::vector<std::string>& worlds);

    CRecentFileList m_recentFiles{kRecentFileCount};
    std::deque<std::string> m_openQueue;  // worlds waiting for the open under way
    CQuorvaneView::ControlStarter m_controlStarter;
    std::unique_ptr<CQuorvaneDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    std::unique_ptr<CSingleInstance> m_pInstance;  // while this process owns the socket
    bool m_bInstanceClaimed = false;
    bool m_bOrderedOpens = false;  // a started program: its own file waits its turn
    std::unique_ptr<CBundledServer> m_pServer;
};
