#pragma once
// CToolBar: a bar of command buttons loaded from a tool-bar resource of
// the command table. Buttons send their commands through commandChosen;
// the pointer resting on a button asks for its prompt.
#include <QToolBar>
#include <utility>
#include <vector>

#include "view/CmdTarget.h"
#include "view/CommandIds.h"

class CCmdRouter;

class CToolBar : public QToolBar, public CCmdTarget {
    Q_OBJECT
  public:
    explicit CToolBar(QWidget* parent = nullptr);

    // Makes the bar a child of parent carrying the child identifier id.
    bool Create(QWidget* parent, unsigned id = AFX_IDW_TOOLBAR);
    unsigned GetDlgCtrlID() const { return m_nID; }
    // Builds the buttons of a tool-bar resource; false when it is unknown.
    bool LoadToolBar(unsigned resourceId);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    unsigned GetItemID(int index) const { return m_items.at(index).first; }
    int CommandToIndex(unsigned id) const;  // -1 when the bar has no such button
    QAction* ActionOf(unsigned id) const;
    QWidget* ButtonOf(unsigned id) const;

    // The idle pass of one bar: each item asks its own table first (the
    // bar's child controls), then the router.
    void OnUpdateCmdUI(const CCmdRouter& router);

  signals:
    void commandChosen(unsigned id);
    void promptShown(unsigned id);
    void promptEnded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void ReplaceItem(int index, QAction* action);

  private:
    void AddButton(unsigned id, QSize imageSize);
    void RedrawImages();

    unsigned m_nID = 0;
    std::vector<std::pair<unsigned, QAction*>> m_items;  // separators have id 0
};
