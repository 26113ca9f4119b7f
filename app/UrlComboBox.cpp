#include "app/UrlComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>

CUrlComboBox::CUrlComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CUrlComboBox::showPopup() {
    emit dropDown();
    m_bDropped = true;
    QComboBox::showPopup();
}

void CUrlComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (m_bDropped) {
        m_bDropped = false;
        emit closeUp();
    }
}

int CUrlComboBox::ListSelection() const {
    const QModelIndex index = view()->currentIndex();
    return index.isValid() ? index.row() : -1;
}
