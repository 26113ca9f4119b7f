#include "app/ToolBar.h"

#include <QAction>
#include <QEvent>

#include "app/ButtonImages.h"
#include "app/CmdUIApply.h"
#include "app/CommandTable.h"
#include "view/CmdRouter.h"

CToolBar::CToolBar(QWidget* parent) : QToolBar(parent) {}

bool CToolBar::Create(QWidget* parent, unsigned id) {
    setParent(parent);
    m_nID = id;
    setObjectName(QString("bar%1").arg(id));
    return true;
}

bool CToolBar::LoadToolBar(unsigned resourceId) {
    const ToolBarSpec* spec = FindToolBarSpec(resourceId);
    if (spec == nullptr) {
        return false;
    }
    setIconSize(spec->imageSize);
    for (unsigned id : spec->buttons) {
        if (id == ID_SEPARATOR) {
            m_items.emplace_back(ID_SEPARATOR, addSeparator());
        } else {
            AddButton(id, spec->imageSize);
        }
    }
    return true;
}

void CToolBar::AddButton(unsigned id, QSize imageSize) {
    // The text is for accessibility only: buttons show their images, no tool tips.
    const std::string name = ShortNameOf(id).empty() ? PromptOf(id) : ShortNameOf(id);
    QAction* action = addAction(ButtonIcon(id, imageSize, palette()), QString::fromStdString(name));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { emit commandChosen(id); });
    m_items.emplace_back(id, action);
    if (QWidget* button = widgetForAction(action)) {
        button->installEventFilter(this);
        button->setObjectName(QString("button%1").arg(id));
    }
}

void CToolBar::ReplaceItem(int index, QAction* action) {
    QAction* old = m_items.at(index).second;
    insertAction(old, action);
    removeAction(old);
    m_items.at(index).second = action;
}

int CToolBar::CommandToIndex(unsigned id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[i].first == id) {
            return i;
        }
    }
    return -1;
}

QAction* CToolBar::ActionOf(unsigned id) const {
    const int index = CommandToIndex(id);
    return index < 0 ? nullptr : m_items[index].second;
}

QWidget* CToolBar::ButtonOf(unsigned id) const {
    QAction* action = ActionOf(id);
    return action == nullptr ? nullptr : widgetForAction(action);
}

void CToolBar::OnUpdateCmdUI(const CCmdRouter& router) {
    for (const auto& [id, action] : m_items) {
        if (id == ID_SEPARATOR) {
            continue;
        }
        CCmdUI ui(id);
        if (OnCmdMsg(id, CmdPhase::Update, &ui)) {
            continue;  // a child control of the bar, updated by the bar itself
        }
        router.UpdateCmdUI(ui);
        ApplyCmdUI(*action, ui);
    }
}

// A new palette or icon theme (the desktop switched to a dark look): the
// images are drawn again in its colours.
void CToolBar::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange) {
        RedrawImages();
    }
}

void CToolBar::RedrawImages() {
    for (const auto& [id, action] : m_items) {
        if (id != ID_SEPARATOR && !action->icon().isNull()) {
            action->setIcon(ButtonIcon(id, iconSize(), palette()));
        }
    }
}

bool CToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (const auto& [id, action] : m_items) {
            if (id != ID_SEPARATOR && widgetForAction(action) == watched) {
                event->type() == QEvent::Enter ? emit promptShown(id) : emit promptEnded();
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}
