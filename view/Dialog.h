#pragma once
// CDialog: a modal dialog laid out from a template in dialog units, with
// data exchange between its controls and its members.
#include <QDialog>
#include <string>

#include "view/DialogUnits.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CDialog : public QDialog {
    Q_OBJECT
  public:
    // A dialog with caption and system menu, sized size (dialog units).
    CDialog(const char* caption, const QSize& size, QWidget* parent = nullptr);

    // Fills the controls from the members, runs the dialog and, when it
    // ends with OK, copies the controls back. IDOK or IDCANCEL.
    int DoModal();

  protected:
    // Member to control (save false) or control to member (save true).
    virtual void DoDataExchange(bool save) = 0;
    static void DDX_Text(bool save, QLineEdit* edit, std::string& value);

    // Controls of the template, in its order (the tab order); each at
    // units (dialog units).
    QLabel* AddStatic(const char* text, const QRect& units);
    QLineEdit* AddEdit(int id, const QRect& units);
    QPushButton* AddButton(int id, const char* text, const QRect& units, bool isDefault);

  private:
    void Place(QWidget* control, int id, const QRect& units);

    CDialogUnits m_units;
    QWidget* m_pLastControl = nullptr;
};
