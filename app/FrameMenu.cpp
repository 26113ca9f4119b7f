#include "app/FrameMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/CmdUIApply.h"
#include "app/CommandTable.h"
#include "view/CmdRouter.h"
#include "view/CommandIds.h"

namespace {

constexpr int kMaxRecentShown = 8;

unsigned IdOf(const QAction* action) {
    return action->data().toUInt();
}

// "&1 /path/world.wrl", with the path's own ampersands kept as text.
QString RecentItemText(int index, const std::string& path) {
    QString shown = QString::fromStdString(path);
    shown.replace("&", "&&");
    return QString("&%1 %2").arg(index + 1).arg(shown);
}

}  // namespace

CFrameMenu::CFrameMenu(QMenuBar* bar, const CCmdRouter& router, RecentFiles recentFiles)
    : QObject(bar), m_bar(bar), m_router(router), m_recentFiles(std::move(recentFiles)) {
    for (const MenuSpec& menu : MainMenuSpec()) {
        AddPopup(menu.title, menu.items);
    }
}

void CFrameMenu::AddPopup(const char* title, std::span<const MenuItemSpec> items) {
    QMenu* popup = m_bar->addMenu(QString::fromUtf8(title));
    popup->setToolTipsVisible(false);
    for (const MenuItemSpec& item : items) {
        if (item.text == nullptr) {
            popup->addSeparator();
        } else {
            AddItem(popup, item.text, item.id);
        }
    }
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdatePopup(popup); });
    connect(popup, &QMenu::aboutToHide, this, &CFrameMenu::menuClosed);
    connect(popup, &QMenu::hovered, this, [this](QAction* action) {
        if (!action->isSeparator()) {
            emit promptShown(IdOf(action));
        }
    });
}

QAction* CFrameMenu::AddItem(QMenu* popup, const char* text, unsigned id) {
    QAction* action = popup->addAction(QString::fromUtf8(text));
    action->setData(id);
    connect(action, &QAction::triggered, this,
            [this, action] { emit commandChosen(IdOf(action)); });
    return action;
}

QAction* CFrameMenu::ActionOf(unsigned id) const {
    for (QAction* top : m_bar->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (!action->isSeparator() && IdOf(action) == id && action->isVisible()) {
                return action;
            }
        }
    }
    return nullptr;
}

void CFrameMenu::UpdatePopup(QMenu* popup) {
    FillRecentFiles(popup);
    for (QAction* action : popup->actions()) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        CCmdUI ui(IdOf(action));
        m_router.UpdateCmdUI(ui);
        ApplyCmdUI(*action, ui);
    }
}

void CFrameMenu::FillRecentFiles(QMenu* popup) {
    QAction* placeholder = nullptr;
    for (QAction* action : popup->actions()) {
        if (!action->isSeparator() && IdOf(action) == ID_FILE_MRU_FILE1 &&
            !action->data().isNull() && action->property("recent").isNull()) {
            placeholder = action;
        }
    }
    if (placeholder == nullptr) {
        return;
    }
    for (QAction* old : m_recentActions) {
        popup->removeAction(old);
        old->deleteLater();
    }
    m_recentActions.clear();
    const std::vector<std::string> files = m_recentFiles();
    const int shown = std::min<int>(static_cast<int>(files.size()), kMaxRecentShown);
    for (int i = 0; i < shown; ++i) {
        auto* action = new QAction(RecentItemText(i, files[i]), popup);
        action->setData(ID_FILE_MRU_FILE1 + i);
        action->setProperty("recent", true);
        connect(action, &QAction::triggered, this,
                [this, action] { emit commandChosen(IdOf(action)); });
        popup->insertAction(placeholder, action);
        m_recentActions.push_back(action);
    }
    placeholder->setVisible(shown == 0);
}
