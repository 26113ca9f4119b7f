#pragma once
// CStatusBar: the message pane, the key indicators and, while a world is
// fetched, a progress bar.
#include <QStatusBar>
#include <span>
#include <string>
#include <vector>

#include "view/CommandIds.h"

class CElidedLabel;
class QLabel;
class QProgressBar;
struct KeyLockState;

class CStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit CStatusBar(QWidget* parent = nullptr);

    bool Create(QWidget* parent, unsigned id = AFX_IDW_STATUS_BAR);
    unsigned GetDlgCtrlID() const { return m_nID; }
    // Panes in order: ID_SEPARATOR is the message pane, the others are
    // indicators showing their string-table text while on.
    bool SetIndicators(std::span<const unsigned> ids);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    unsigned GetItemID(int index) const { return m_panes.at(index).id; }

    void SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    void SetWindowText(const std::string& text) { SetPaneText(0, text); }
    std::string GetWindowText() const { return GetPaneText(0); }

    void UpdateKeyIndicators(const KeyLockState& locks);
    // Progress of a fetch: total < 0 for unknown; Hide when it has ended.
    void ShowProgress(long long received, long long total);
    void HideProgress();
    QProgressBar* ProgressBar() const { return m_progress; }

  private:
    struct Pane {
        unsigned id;
        QLabel* label;
    };
    QLabel* AddPane(unsigned id);

    unsigned m_nID = 0;
    std::vector<Pane> m_panes;
    CElidedLabel* m_message = nullptr;  // the message pane
    QProgressBar* m_progress;
};
