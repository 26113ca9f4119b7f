#include "view/Dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "view/FrameHost.h"

CDialog::CDialog(const char* caption, const QSize& size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_units(DialogTemplateFont()) {
    setFont(DialogTemplateFont());
    setWindowTitle(caption);
    setFixedSize(m_units.ToPixels(size));
}

int CDialog::DoModal() {
    DoDataExchange(false);
    if (exec() != QDialog::Accepted) {
        return IDCANCEL;
    }
    DoDataExchange(true);
    return IDOK;
}

void CDialog::DDX_Text(bool save, QLineEdit* edit, std::string& value) {
    if (save) {
        value = edit->text().toStdString();
    } else {
        edit->setText(QString::fromStdString(value));
    }
}

void CDialog::Place(QWidget* control, int id, const QRect& units) {
    control->setObjectName(QString::number(id));
    control->setGeometry(m_units.ToPixels(units));
    if (control->focusPolicy() != Qt::NoFocus) {
        if (m_pLastControl != nullptr) {
            setTabOrder(m_pLastControl, control);
        }
        m_pLastControl = control;
    }
}

QLabel* CDialog::AddStatic(const char* text, const QRect& units) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(label, -1, units);
    return label;
}

QLineEdit* CDialog::AddEdit(int id, const QRect& units) {
    auto* edit = new QLineEdit(this);
    Place(edit, id, units);
    return edit;
}

QPushButton* CDialog::AddButton(int id, const char* text, const QRect& units, bool isDefault) {
    auto* button = new QPushButton(text, this);
    button->setDefault(isDefault);
    Place(button, id, units);
    if (id == IDOK) {
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
    } else if (id == IDCANCEL) {
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
    return button;
}
