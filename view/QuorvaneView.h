#pragma once
// CQuorvaneView: the one view. Hosts the browser control as a child filling
// its client area and is the only way worlds are loaded and saved.
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/VrmlControl.h"
#include "view/CmdTarget.h"

class CDocument;

class CQuorvaneView : public QWidget, public CCmdTarget {
    Q_OBJECT
  public:
    // Starts the control inside the view; false when it cannot start.
    using ControlStarter =
        std::function<bool(CVrmlControl& control, QWidget* parent, const QRect& rect)>;

    explicit CQuorvaneView(QWidget* parent = nullptr);
    ~CQuorvaneView() override;

    void SetDocument(CDocument* document) { m_pDocument = document; }
    CDocument* GetDocument() const { return m_pDocument; }
    void SetControlStarter(ControlStarter starter);
    // Scene command handlers asked right after the view's own table.
    void AddCommandTarget(CCmdTarget* target);

    // After every New and Open.
    virtual void OnInitialUpdate();
    void LoadUrl(const std::string& url);
    // False when nothing was written; the control's reason in *reason.
    bool SaveWorldTo(const std::string& path, std::string* reason = nullptr);
    std::string GetHistoryFilePath() const;
    std::string GetBinFolder() const;

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    // The view window's own text (not shown anywhere).
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    // The control; null before the first initial update, after a failed
    // start and after the view's window is gone.
    std::unique_ptr<CVrmlControl> m_pControl;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void OnSize(int cx, int cy);
    bool OnEraseBkgnd();
    void OnDestroy();
    void OnAddressGo();
    void keyPressEvent(QKeyEvent* event) override;
    void OnKeyDown(unsigned nChar);

    // Navigation commands.
    void OnOpenUrl();
    void OnUpdateOpenUrl(CCmdUI* pCmdUI);
    void OnSearch();
    void OnHome();
    void OnHeadlight();
    void OnUpdateHeadlight(CCmdUI* pCmdUI);
    void OnPlayTour();
    void OnLoopTour();
    void OnHudDisplay();
    void OnMoveFigure();
    void OnInvokeOption();

    // Viewpoint bookkeeping.
    void OnRecordView();
    void OnReload();
    void OnUpdateReload(CCmdUI* pCmdUI);
    void OnRememberView();
    void OnShowLastViewpoint();

  private:
    static std::span<const CmdEntry<CQuorvaneView>> GetMessageMap();
    bool CreateControl();
    void OnControlEvent(const vrml::BrowserEvent& event);

    CDocument* m_pDocument = nullptr;
    ControlStarter m_startControl;
    std::vector<CCmdTarget*> m_commandTargets;
};
