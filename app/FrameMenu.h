#pragma once
// The main menu built from the command table. Items send their commands
// through commandChosen; a popup runs its items' update handlers when it
// opens and puts the recent-file list in place of "Recent File".
#include <QObject>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CCmdRouter;
struct MenuItemSpec;
class QAction;
class QMenu;
class QMenuBar;

class CFrameMenu : public QObject {
    Q_OBJECT
  public:
    using RecentFiles = std::function<std::vector<std::string>()>;

    CFrameMenu(QMenuBar* bar, const CCmdRouter& router, RecentFiles recentFiles);

    QMenuBar* MenuBar() const { return m_bar; }
    QAction* ActionOf(unsigned id) const;  // the first item with that identifier
    // Runs the update handlers of one popup's items (as when it opens).
    void UpdatePopup(QMenu* popup);

  signals:
    void commandChosen(unsigned id);
    void promptShown(unsigned id);
    void menuClosed();

  private:
    void AddPopup(const char* title, std::span<const MenuItemSpec> items);
    QAction* AddItem(QMenu* popup, const char* text, unsigned id);
    void FillRecentFiles(QMenu* popup);

    QMenuBar* m_bar;
    const CCmdRouter& m_router;
    RecentFiles m_recentFiles;
    std::vector<QAction*> m_recentActions;
};
