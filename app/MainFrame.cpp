#include "app/MainFrame.h"

#include "scene/SceneCommands.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include "app/AddressBar.h"
#include "app/BrowserStatus.h"
#include "app/ButtonImages.h"
#include "app/CommandTable.h"
#include "app/FrameMenu.h"
#include "app/FrameworkTexts.h"
#include "app/IdleUpdater.h"
#include "app/KeyLocks.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "scene/SceneCommands.h"
#include "view/Document.h"
#include "view/QuorvaneView.h"

namespace {

constexpr char kDropped[] = "DROPPED";
constexpr unsigned kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                    ID_INDICATOR_SCRL};
constexpr QSize kInitialSize(1024, 768);

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdString());
        }
    }
    return paths;
}

}  // namespace

CMainFrame::CMainFrame(CCmdTarget* app) : m_pApp(app) {
    setWindowIcon(AppIcon());
    resize(kInitialSize);
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    if (AfxGetMainWnd() == this) {
        AfxSetMainWnd(nullptr);
    }
}

std::span<const CmdEntry<CMainFrame>> CMainFrame::GetMessageMap() {
    static const CmdEntry<CMainFrame> map[] = {
        {ID_VIEW_ADDRESS_BAR, &CMainFrame::OnViewAddressBar, &CMainFrame::OnUpdateViewAddressBar},
        {ID_VIEW_VERT_BAR, &CMainFrame::OnViewVertBar, &CMainFrame::OnUpdateViewVertBar},
        {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolBar, &CMainFrame::OnUpdateControlBarMenu},
        {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar, &CMainFrame::OnUpdateControlBarMenu},
        {ID_NEXT_PANE, nullptr, &CMainFrame::OnUpdateNextPane},
        {ID_PREV_PANE, nullptr, &CMainFrame::OnUpdateNextPane},
    };
    return map;
}

bool CMainFrame::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI);
}

bool CMainFrame::LoadFrame(CDocument* document, RecentFiles recentFiles) {
    m_pDocument = document;
    setMenuBar(new QMenuBar(this));
    m_pMenu = new CFrameMenu(menuBar(), m_router, std::move(recentFiles));
    connect(m_pMenu, &CFrameMenu::commandChosen, this, &CMainFrame::OnCommand);
    connect(m_pMenu, &CFrameMenu::promptShown, this, &CMainFrame::ShowPrompt);
    connect(m_pMenu, &CFrameMenu::menuClosed, this, &CMainFrame::ShowIdleMessage);
    if (OnCreate() != 0) {
        AfxMessageBox(kFailedToCreateDoc, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_router.SetChain({m_pView, m_pDocument, this, m_pApp});
    CreateAccelerators();
    m_pIdle = new CIdleUpdater([this] { OnIdleUpdateCmdUI(); }, this);
    OnUpdateFrameTitle();
    return true;
}

int CMainFrame::OnCreate() {
    m_pDockHost = new QMainWindow(nullptr, Qt::Widget);
    m_pDockHost->setObjectName("dockHost");
    m_pView = new CQuorvaneView(m_pDockHost);
    m_pView->SetDocument(m_pDocument);
    m_sceneCommands = std::make_unique<CSceneCommands>(*m_pView);
    m_pDocument->SetView(m_pView);
    m_pDockHost->setCentralWidget(m_pView);
    if (!CreateBars() || !CreateStatusBar()) {
        return -1;
    }
    DockBars();
    return 0;
}

bool CMainFrame::CreateBars() {
    m_wndToolBar = new CAddressBar;
    m_wndAddressBar = new CAddressBar;
    m_wndVertBar = new CToolBar;
    const bool created = m_wndToolBar->Create(this) && m_wndToolBar->LoadToolBar(IDR_MAINFRAME) &&
                         m_wndAddressBar->Create(this) &&
                         m_wndAddressBar->LoadToolBar(IDR_ADDRESSBAR) &&
                         m_wndVertBar->Create(this) && m_wndVertBar->LoadToolBar(IDR_VERTBAR);
    for (CToolBar* bar : {static_cast<CToolBar*>(m_wndToolBar),
                          static_cast<CToolBar*>(m_wndAddressBar), m_wndVertBar}) {
        ConnectBar(bar);
    }
    return created;
}

bool CMainFrame::CreateStatusBar() {
    m_wndStatusBar = new CStatusBar;
    if (!m_wndStatusBar->Create(this) || !m_wndStatusBar->SetIndicators(kIndicators)) {
        return false;
    }
    m_wndStatusBar->SetWindowText(kIdleMessage);
    return true;
}

void CMainFrame::ConnectBar(CToolBar* bar) {
    connect(bar, &CToolBar::commandChosen, this, &CMainFrame::OnCommand);
    connect(bar, &CToolBar::promptShown, this, &CMainFrame::ShowPrompt);
    connect(bar, &CToolBar::promptEnded, this, &CMainFrame::ShowIdleMessage);
}

// The button bar a fixed strip at the top; the vertical bar a fixed strip
// down the left below it; right of that the address bar in docking areas on
// every edge, the view, and the status bar along the bottom.
void CMainFrame::DockBars() {
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    m_wndAddressBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndAddressBar->setMovable(true);
    m_wndAddressBar->setFloatable(true);
    m_pDockHost->addToolBar(Qt::TopToolBarArea, m_wndAddressBar);
    m_pDockHost->setStatusBar(m_wndStatusBar);

    m_wndVertBar->setOrientation(Qt::Vertical);
    m_wndVertBar->setMovable(false);
    m_wndVertBar->setFloatable(false);
    m_wndVertBar->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);

    auto* client = new QWidget(this);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_wndVertBar);
    layout->addWidget(m_pDockHost, 1);
    setCentralWidget(client);
}

void CMainFrame::CreateAccelerators() {
    for (const AcceleratorSpec& accelerator : AcceleratorTable()) {
        auto* shortcut = new QShortcut(QKeySequence(accelerator.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        const unsigned id = accelerator.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

QWidget* CMainFrame::GetControlBar(unsigned id) const {
    for (CToolBar* bar : {static_cast<CToolBar*>(m_wndToolBar),
                          static_cast<CToolBar*>(m_wndAddressBar), m_wndVertBar}) {
        if (bar != nullptr && bar->GetDlgCtrlID() == id) {
            return bar;
        }
    }
    if (m_wndStatusBar != nullptr && m_wndStatusBar->GetDlgCtrlID() == id) {
        return m_wndStatusBar;
    }
    return nullptr;
}

void CMainFrame::OnCommand(unsigned id) {
    m_router.Execute(id);
}

void CMainFrame::SetStatusText(const std::string& text) {
    m_wndStatusBar->SetWindowText(text);
}

// "Loading File..." stands until the control's first report after the
// start of that load; a link left behind gives the pane back to the fetch.
void CMainFrame::ShowBrowserEvent(const vrml::BrowserEvent& event) {
    using Kind = vrml::BrowserEvent::Kind;
    const bool keepText =
        event.kind == Kind::LoadStarted && m_wndStatusBar->GetWindowText() == kLoadingFile;
    if (event.kind == Kind::LinkHover && event.url.empty()) {
        ShowIdleMessage();
    } else if (const auto text = StatusTextOf(event); text && !keepText) {
        SetStatusText(*text);
    }
    if (event.kind == Kind::Progress) {
        m_wndStatusBar->ShowProgress(event.received, event.total);
    } else if (FetchGoesOn(event)) {
        m_wndStatusBar->ShowProgress(0, -1);
    } else if (FetchEnds(event)) {
        m_wndStatusBar->HideProgress();
    }
    if (FetchGoesOn(event)) {
        m_bFetching = true;
    } else if (FetchEnds(event)) {
        m_bFetching = false;
    }
    if (event.kind != Kind::LinkHover) {
        m_fetchReport = m_bFetching ? m_wndStatusBar->GetWindowText() : std::string();
    }
}

void CMainFrame::ShowPrompt(unsigned id) {
    m_wndStatusBar->SetWindowText(PromptOf(id));
}

// After a prompt: the control's latest report while it is still fetching.
void CMainFrame::ShowIdleMessage() {
    m_wndStatusBar->SetWindowText(m_fetchReport.empty() ? std::string(kIdleMessage)
                                                        : m_fetchReport);
}

void CMainFrame::OnIdleUpdateCmdUI() {
    for (CToolBar* bar : {static_cast<CToolBar*>(m_wndToolBar),
                          static_cast<CToolBar*>(m_wndAddressBar), m_wndVertBar}) {
        if (bar->isVisible()) {
            bar->OnUpdateCmdUI(m_router);
        }
    }
    if (m_wndStatusBar->isVisible()) {
        m_wndStatusBar->UpdateKeyIndicators(QueryKeyLocks());
    }
    OnUpdateFrameTitle();
}

void CMainFrame::OnUpdateFrameTitle() {
    const std::string title = m_pDocument != nullptr && !m_pDocument->GetTitle().empty()
                                  ? m_pDocument->GetTitle()
                                  : std::string(kUntitled);
    const QString caption = QString::fromStdString(title + kTitleSeparator + kAppTitle);
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
}

void CMainFrame::ShowControlBar(QWidget* bar, bool show) {
    bar->setVisible(show);
}

void CMainFrame::OnViewAddressBar() {
    ShowControlBar(m_wndAddressBar, m_wndAddressBar->isHidden());
}

void CMainFrame::OnUpdateViewAddressBar(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_wndAddressBar->isHidden() ? 0 : 1);
}

void CMainFrame::OnViewVertBar() {
    ShowControlBar(m_wndVertBar, m_wndVertBar->isHidden());
}

void CMainFrame::OnUpdateViewVertBar(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_wndVertBar->isHidden() ? 0 : 1);
}

void CMainFrame::OnViewToolBar() {
    QWidget* bar = GetControlBar(AFX_IDW_TOOLBAR);
    ShowControlBar(bar, bar->isHidden());
}

void CMainFrame::OnViewStatusBar() {
    QWidget* bar = GetControlBar(AFX_IDW_STATUS_BAR);
    ShowControlBar(bar, bar->isHidden());
}

void CMainFrame::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    QWidget* bar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar != nullptr && !bar->isHidden() ? 1 : 0);
}

// There are no split panes, so there is no pane to switch to.
void CMainFrame::OnUpdateNextPane(CCmdUI* pCmdUI) {
    pCmdUI->Enable(false);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
    SetStatusText(kDropped);
    activateWindow();
    for (const std::string& path : paths) {
        if (m_openDocument) {
            m_openDocument(path);
        }
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFilesOf(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = LocalFilesOf(event->mimeData());
    if (paths.empty()) {
        return;
    }
    event->acceptProposedAction();
    OnDropFiles(paths);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        return true;  // no tool tips anywhere
    }
    return QMainWindow::eventFilter(watched, event);
}
