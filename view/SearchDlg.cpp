#include "view/SearchDlg.h"

#include "view/FrameHost.h"

namespace {

constexpr char kCaption[] = "Search Web in 3D";
constexpr char kPrompt[] = "Enter a search Term";
constexpr char kOk[] = "OK";
constexpr QSize kSize(138, 63);
constexpr QRect kPromptRect(34, 7, 65, 8);
constexpr QRect kEditRect(32, 20, 73, 12);
constexpr QRect kOkRect(51, 36, 32, 14);

}  // namespace

CSearchDlg::CSearchDlg(QWidget* parent) : CDialog(kCaption, kSize, parent) {
    AddStatic(kPrompt, kPromptRect);
    m_pTermEdit = AddEdit(IDC_SEARCH_EDIT, kEditRect);
    AddButton(IDOK, kOk, kOkRect, true);
}

CSearchDlg::~CSearchDlg() = default;

void CSearchDlg::DoDataExchange(bool save) {
    DDX_Text(save, m_pTermEdit, m_strSearchTerm);
}
