#include "app/AddressBar.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QWidgetAction>

#include "app/UrlComboBox.h"
#include "view/AddressState.h"
#include "view/BinFolder.h"
#include "view/HistoryFile.h"

std::string g_strAddressSeen = "fudge";

CAddressBar::CAddressBar(QWidget* parent) : CToolBar(parent) {}

std::span<const CmdEntry<CAddressBar>> CAddressBar::GetMessageMap() {
    static const CmdEntry<CAddressBar> map[] = {
        {ID_URL_COMBO, nullptr, &CAddressBar::OnUpdateUrlCombo},
    };
    return map;
}

bool CAddressBar::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return m_wndUrlCombo != nullptr && DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI);
}

bool CAddressBar::LoadToolBar(unsigned resourceId) {
    const bool loaded = CToolBar::LoadToolBar(resourceId);
    const int index = CommandToIndex(ID_URL_COMBO);
    if (loaded && index >= 0) {
        CreateUrlCombo(index);
    }
    return loaded;
}

void CAddressBar::CreateUrlCombo(int index) {
    m_wndUrlCombo = new CUrlComboBox;
    m_wndUrlCombo->setObjectName("urlCombo");
    m_wndUrlCombo->setFixedWidth(kUrlComboWidth);
    const int rowHeight = m_wndUrlCombo->fontMetrics().height() + 4;
    m_wndUrlCombo->setMaxVisibleItems(qMax(1, kUrlListRoom / rowHeight));
    auto* holder = new QWidgetAction(this);
    holder->setDefaultWidget(m_wndUrlCombo);
    ReplaceItem(index, holder);
    connect(m_wndUrlCombo, &CUrlComboBox::dropDown, this, &CAddressBar::OnDropdownUrlCombo);
    connect(m_wndUrlCombo, &CUrlComboBox::closeUp, this, &CAddressBar::OnCloseupUrlCombo);
    connect(m_wndUrlCombo, &CUrlComboBox::entered, this, &CAddressBar::OnEnterUrlCombo);
}

// Enter in the field does what Go does, with the text as it stands.
void CAddressBar::OnEnterUrlCombo() {
    OnUpdateUrlCombo(nullptr);
    emit commandChosen(ID_ADDRESS_GO);
}

void CAddressBar::OnDropdownUrlCombo() {
    const CHistoryWindow window = ReadHistoryWindow(GetHistoryFilePath());
    m_wndUrlCombo->clear();
    const auto& places = window.Places();
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        if (!it->empty()) {
            m_wndUrlCombo->addItem(QString::fromStdString(*it));
        }
    }
    m_wndUrlCombo->setCurrentIndex(-1);
    m_wndUrlCombo->clearEditText();
}

void CAddressBar::OnCloseupUrlCombo() {
    std::string chosen = m_wndUrlCombo->currentText().toStdString();
    if (chosen.empty()) {
        const int selection = m_wndUrlCombo->ListSelection();
        if (selection >= 0) {
            m_strLastPick = m_wndUrlCombo->itemText(selection).toStdString();
        } else {
            const QString pick = QString::fromStdString(m_strLastPick);
            m_wndUrlCombo->addItem(pick);
            const int found = m_wndUrlCombo->findText(pick, Qt::MatchStartsWith);
            m_wndUrlCombo->setCurrentIndex(found);
        }
        chosen = m_strLastPick;
    }
    SetAddressUrl(chosen);
}

void CAddressBar::OnUpdateUrlCombo(CCmdUI*) {
    const std::string text = m_wndUrlCombo->currentText().toStdString();
    if (!text.empty() && text != g_strAddressSeen) {
        g_strAddressSeen = text;
        g_strAddressText = text;
    }
}
