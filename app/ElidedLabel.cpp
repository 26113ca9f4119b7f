#include "app/ElidedLabel.h"

#include <QResizeEvent>

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void CElidedLabel::SetFullText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    ShowElided();
}

QSize CElidedLabel::sizeHint() const {
    return {0, QLabel::sizeHint().height()};
}

QSize CElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void CElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowElided();
}

// One line: a line feed inside a report would make the pane taller.
void CElidedLabel::ShowElided() {
    QString line = m_text;
    line.replace('\n', ' ');
    const int room = contentsRect().width();
    setText(room > 0 ? fontMetrics().elidedText(line, Qt::ElideMiddle, room) : line);
}
