#pragma once
// CMainFrame: the one top-level window around the view, with the menu, the
// accelerators, the three tool bars and the status bar. It routes commands
// (view, document, frame, application) and runs the idle passes.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "view/CmdRouter.h"
#include "view/CmdTarget.h"
#include "view/FrameHost.h"

class CAddressBar;
class CDocument;
class CFrameMenu;
class CIdleUpdater;
class CQuorvaneView;
class CSceneCommands;
class CStatusBar;
class CToolBar;

class CMainFrame : public QMainWindow, public IFrameHost, public CCmdTarget {
    Q_OBJECT
  public:
    using OpenDocument = std::function<bool(const std::string& path)>;
    using RecentFiles = std::function<std::vector<std::string>()>;

    explicit CMainFrame(CCmdTarget* app = nullptr);
    ~CMainFrame() override;

    // Creates the view for document, the menu and OnCreate's bars; false
    // (after the framework's message) when any of them fails.
    bool LoadFrame(CDocument* document, RecentFiles recentFiles);
    int OnCreate();
    void SetOpenDocument(OpenDocument open) { m_openDocument = std::move(open); }

    CQuorvaneView* GetActiveView() const { return m_pView; }
    const CCmdRouter& Router() const { return m_router; }
    CFrameMenu* Menu() const { return m_pMenu; }
    CStatusBar* StatusBar() const { return m_wndStatusBar; }
    CAddressBar* ButtonBar() const { return m_wndToolBar; }
    CAddressBar* AddressBar() const { return m_wndAddressBar; }
    CToolBar* VertBar() const { return m_wndVertBar; }
    // The bar created first with child identifier id (the status bar for its own).
    QWidget* GetControlBar(unsigned id) const;
    const CIdleUpdater* IdleUpdater() const { return m_pIdle; }

    void SetStatusText(const std::string& text) override;
    void ShowBrowserEvent(const vrml::BrowserEvent& event) override;
    QWidget* MainWindow() override { return this; }
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    // Runs a command as a menu item, button or accelerator does.
    void OnCommand(unsigned id);
    // The idle pass: buttons of the visible bars, key indicators, caption.
    void OnIdleUpdateCmdUI();
    void OnDropFiles(const std::vector<std::string>& paths);
    void OnUpdateFrameTitle();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static std::span<const CmdEntry<CMainFrame>> GetMessageMap();
    bool CreateBars();
    bool CreateStatusBar();
    void DockBars();
    void ConnectBar(CToolBar* bar);
    void CreateAccelerators();
    void ShowPrompt(unsigned id);
    void ShowIdleMessage();
    void ShowControlBar(QWidget* bar, bool show);

    void OnViewAddressBar();
    void OnUpdateViewAddressBar(CCmdUI* pCmdUI);
    void OnViewVertBar();
    void OnUpdateViewVertBar(CCmdUI* pCmdUI);
    void OnViewToolBar();
    void OnViewStatusBar();
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnUpdateNextPane(CCmdUI* pCmdUI);

    CCmdTarget* m_pApp;
    CDocument* m_pDocument = nullptr;
    CCmdRouter m_router;
    OpenDocument m_openDocument;
    CQuorvaneView* m_pView = nullptr;
    std::unique_ptr<CSceneCommands> m_sceneCommands;
    QMainWindow* m_pDockHost = nullptr;  // the docking areas right of the vertical bar
    CFrameMenu* m_pMenu = nullptr;
    CIdleUpdater* m_pIdle = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    CAddressBar* m_wndToolBar = nullptr;
    CAddressBar* m_wndAddressBar = nullptr;
    CToolBar* m_wndVertBar = nullptr;
    bool m_bFetching = false;
    std::string m_fetchReport;  // the control's latest text while it fetches
};
