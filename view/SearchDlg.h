#pragma once
// CSearchDlg: "Search Web in 3D", the search term in edit box 1002. It has
// no Cancel button: closing it or Escape cancels.
#include "view/Dialog.h"

constexpr int IDC_SEARCH_EDIT = 1002;

class CSearchDlg : public CDialog {
    Q_OBJECT
  public:
    explicit CSearchDlg(QWidget* parent = nullptr);
    ~CSearchDlg() override;

    std::string m_strSearchTerm;

  protected:
    void DoDataExchange(bool save) override;

  private:
    QLineEdit* m_pTermEdit;
};
