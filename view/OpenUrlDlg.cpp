#include "view/OpenUrlDlg.h"

#include <QLineEdit>

#include "view/FrameHost.h"

namespace {

constexpr char kCaption[] = "Open an Internet VRML Url";
constexpr char kPrompt[] = "Enter a URL to open";
constexpr char kOk[] = "OK";
constexpr char kCancel[] = "Cancel";
constexpr QSize kSize(326, 63);
constexpr QRect kPromptRect(7, 7, 311, 8);
constexpr QRect kOkRect(287, 42, 32, 14);
constexpr QRect kEditRect(7, 23, 312, 14);
constexpr QRect kCancelRect(254, 42, 32, 14);

}  // namespace

COpenUrlDlg::COpenUrlDlg(QWidget* parent) : CDialog(kCaption, kSize, parent) {
    AddStatic(kPrompt, kPromptRect);
    AddButton(IDOK, kOk, kOkRect, true);
    m_pUrlEdit = AddEdit(IDC_URL_EDIT, kEditRect);
    AddButton(IDCANCEL, kCancel, kCancelRect, false);
}

COpenUrlDlg::~COpenUrlDlg() = default;

void COpenUrlDlg::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    m_pUrlEdit->setFocus(Qt::OtherFocusReason);
    m_pUrlEdit->selectAll();
}

void COpenUrlDlg::DoDataExchange(bool save) {
    DDX_Text(save, m_pUrlEdit, m_strUrl);
}
