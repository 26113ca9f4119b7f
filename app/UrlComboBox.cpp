#include "app/UrlComboBox.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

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

void CUrlComboBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !view()->isVisible()) {
        event->accept();
        emit entered();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// The highlighted item: the list's current item when it is also selected
// (a list that merely has the focus makes its first item current).
int CUrlComboBox::ListSelection() const {
    const QModelIndex index = view()->currentIndex();
    const bool selected = index.isValid() && view()->selectionModel()->isSelected(index);
    return selected ? index.row() : -1;
}
