#pragma once
// COpenUrlDlg: "Open an Internet VRML Url", the URL to open in edit box 1000.
#include "view/Dialog.h"

constexpr int IDC_URL_EDIT = 1000;

class COpenUrlDlg : public CDialog {
    Q_OBJECT
  public:
    explicit COpenUrlDlg(QWidget* parent = nullptr);
    ~COpenUrlDlg() override;

    std::string m_strUrl;

  protected:
    void DoDataExchange(bool save) override;
    // The URL field has the focus, its text selected: typing replaces it.
    void showEvent(QShowEvent* event) override;

  private:
    QLineEdit* m_pUrlEdit;
};
