#include "view/QuorvaneView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "view/AddressState.h"
#include "view/BinFolder.h"
#include "view/BrowserConfig.h"
#include "view/CommandIds.h"
#include "view/Document.h"
#include "view/FrameHost.h"
#include "view/HistoryFile.h"

namespace {

constexpr char kControlMissing[] =
    "Error loading the VRML browser control\nPlease check your installation";
constexpr int kControlChildId = 1;

bool StartControlWindow(CVrmlControl& control, QWidget* parent, const QRect& rect) {
    return control.Create(parent, rect, kControlChildId);
}

}  // namespace

CQuorvaneView::CQuorvaneView(QWidget* parent)
    : QWidget(parent), m_startControl(StartControlWindow) {
    setFocusPolicy(Qt::StrongFocus);
}

CQuorvaneView::~CQuorvaneView() {
    OnDestroy();
}

std::span<const CmdEntry<CQuorvaneView>> CQuorvaneView::GetMessageMap() {
    static const CmdEntry<CQuorvaneView> map[] = {
        {ID_ADDRESS_GO, &CQuorvaneView::OnAddressGo},
        {ID_OPEN_URL, &CQuorvaneView::OnOpenUrl, &CQuorvaneView::OnUpdateOpenUrl},
        {ID_HEADLIGHT, &CQuorvaneView::OnHeadlight, &CQuorvaneView::OnUpdateHeadlight},
        {ID_GO_HOME, &CQuorvaneView::OnHome},
        {ID_PLAY_TOUR, &CQuorvaneView::OnPlayTour},
        {ID_RECORD_VIEW, &CQuorvaneView::OnRecordView},
        {ID_SEARCH, &CQuorvaneView::OnSearch},
        {ID_RELOAD, &CQuorvaneView::OnReload, &CQuorvaneView::OnUpdateReload},
        {ID_HUD_DISPLAY, &CQuorvaneView::OnHudDisplay},
        {ID_REMEMBER_VIEW, &CQuorvaneView::OnRememberView},
        {ID_SHOW_LAST_VIEWPOINT, &CQuorvaneView::OnShowLastViewpoint},
        {ID_MOVE_FIGURE, &CQuorvaneView::OnMoveFigure},
        {ID_LOOP_TOUR, &CQuorvaneView::OnLoopTour},
        {ID_INVOKE_OPTION, &CQuorvaneView::OnInvokeOption},
    };
    return map;
}

bool CQuorvaneView::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    if (DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI)) {
        return true;
    }
    for (CCmdTarget* target : m_commandTargets) {
        if (target->OnCmdMsg(id, phase, pCmdUI)) {
            return true;
        }
    }
    return false;
}

void CQuorvaneView::SetWindowText(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
}

std::string CQuorvaneView::GetWindowText() const {
    return windowTitle().toStdString();
}

void CQuorvaneView::SetControlStarter(ControlStarter starter) {
    m_startControl = std::move(starter);
}

void CQuorvaneView::AddCommandTarget(CCmdTarget* target) {
    m_commandTargets.push_back(target);
}

void CQuorvaneView::OnInitialUpdate() {
    g_strHistoryPath = GetHistoryFilePath();
    if (!m_pControl && !CreateControl()) {
        // Nothing will show the file: it is the document at once.
        if (m_pDocument != nullptr) {
            m_pDocument->EndOpen(true);
        }
        return;
    }
    if (m_pDocument != nullptr && m_pDocument->IsOpening()) {
        m_pControl->SetUrl(m_pDocument->GetOpeningPath());
    }
}

bool CQuorvaneView::CreateControl() {
    m_pControl = std::make_unique<CVrmlControl>(BrowserSettingsFromConfig());
    if (!m_startControl(*m_pControl, this, rect())) {
        m_pControl.reset();
        update();
        AfxMessageBox(kControlMissing, MB_OK);
        return false;
    }
    m_pControl->SetEventCallback(
        [this](const vrml::BrowserEvent& event) { OnControlEvent(event); });
    return true;
}

// The document learns first whether the file it opens is shown, then the
// frame shows what happened.
void CQuorvaneView::OnControlEvent(const vrml::BrowserEvent& event) {
    if (m_pDocument != nullptr) {
        m_pDocument->OnWorldEvent(event);
    }
    if (IFrameHost* frame = AfxGetMainWnd()) {
        frame->ShowBrowserEvent(event);
    }
}

void CQuorvaneView::LoadUrl(const std::string& url) {
    if (m_pControl) {
        m_pControl->SetUrl(url);
    }
}

bool CQuorvaneView::SaveWorldTo(const std::string& path, std::string* reason) {
    return m_pControl ? m_pControl->SaveWorld(path, reason) : false;
}

std::string CQuorvaneView::GetHistoryFilePath() const {
    return ::GetHistoryFilePath();
}

std::string CQuorvaneView::GetBinFolder() const {
    return ::GetBinFolder();
}

void CQuorvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void CQuorvaneView::OnSize(int cx, int cy) {
    if (m_pControl) {
        m_pControl->MoveWindow(0, 0, cx, cy);
    }
}

void CQuorvaneView::paintEvent(QPaintEvent* event) {
    if (OnEraseBkgnd()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}

bool CQuorvaneView::OnEraseBkgnd() {
    return static_cast<bool>(m_pControl);
}

void CQuorvaneView::OnDestroy() {
    if (m_pControl) {
        // What the world's Scripts say as they shut down would reach a frame
        // and a document that may be going already.
        if (m_pControl->GetBrowser() != nullptr) {
            m_pControl->SetEventCallback({});
        }
        m_pControl->DestroyWindow();
        m_pControl.reset();
    }
}

void CQuorvaneView::OnAddressGo() {
    std::string url = GetAddressText();
    if (url.empty()) {
        url = g_strAddressUrl;
    }
    AppendHistoryUrl(url);
    LoadUrl(url);
}
