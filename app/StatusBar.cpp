#include "app/StatusBar.h"

#include <QLabel>
#include <QProgressBar>

#include "app/CommandTable.h"
#include "app/ElidedLabel.h"
#include "app/KeyLocks.h"

namespace {

constexpr int kProgressWidth = 160;
constexpr int kIndicatorMargin = 8;

}  // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent), m_progress(new QProgressBar(this)) {
    setSizeGripEnabled(false);
    m_progress->setFixedWidth(kProgressWidth);
    m_progress->setTextVisible(false);
    m_progress->hide();
}

bool CStatusBar::Create(QWidget* parent, unsigned id) {
    setParent(parent);
    m_nID = id;
    setObjectName("statusBar");
    return true;
}

bool CStatusBar::SetIndicators(std::span<const unsigned> ids) {
    for (unsigned id : ids) {
        AddPane(id);
    }
    addPermanentWidget(m_progress);
    return true;
}

QLabel* CStatusBar::AddPane(unsigned id) {
    if (id == ID_SEPARATOR) {
        m_message = new CElidedLabel(this);
        addWidget(m_message, 1);
        m_panes.push_back({id, m_message});
        return m_message;
    }
    auto* label = new QLabel(this);
    const QString text = QString::fromStdString(PromptOf(id));
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(text) + kIndicatorMargin);
    label->setAlignment(Qt::AlignCenter);
    addPermanentWidget(label);
    m_panes.push_back({id, label});
    return label;
}

void CStatusBar::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetPaneCount()) {
        return;
    }
    const QString value = QString::fromStdString(text);
    if (m_panes[index].label == m_message) {
        m_message->SetFullText(value);
    } else if (m_panes[index].label->text() != value) {
        m_panes[index].label->setText(value);
    }
}

std::string CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetPaneCount()) {
        return {};
    }
    const QLabel* label = m_panes[index].label;
    return (label == m_message ? m_message->FullText() : label->text()).toStdString();
}

void CStatusBar::UpdateKeyIndicators(const KeyLockState& locks) {
    for (int i = 0; i < GetPaneCount(); ++i) {
        const unsigned id = m_panes[i].id;
        const bool on = (id == ID_INDICATOR_CAPS && locks.caps) ||
                        (id == ID_INDICATOR_NUM && locks.num) ||
                        (id == ID_INDICATOR_SCRL && locks.scroll);
        if (id != ID_SEPARATOR) {
            SetPaneText(i, on ? PromptOf(id) : std::string());
        }
    }
}

void CStatusBar::ShowProgress(long long received, long long total) {
    if (total > 0) {
        m_progress->setRange(0, 1000);
        m_progress->setValue(static_cast<int>(qBound(0LL, received * 1000 / total, 1000LL)));
    } else {
        m_progress->setRange(0, 0);
    }
    if (!m_progress->isVisible()) {
        m_progress->show();
    }
}

void CStatusBar::HideProgress() {
    m_progress->hide();
}
