// The commands that load a world from a web address: Open URL, Search, Home.
#include <ctime>

#include "view/AppSettings.h"
#include "view/FrameHost.h"
#include "view/HistoryFile.h"
#include "view/OpenUrlDlg.h"
#include "view/QuorvaneView.h"
#include "view/SearchDlg.h"
#include "view/WebAddresses.h"

constexpr char kLoadingUrl[] = "Loading URL ...";
constexpr char kLoadingSearch[] = "Loading search results...";
constexpr char kSearchWindowText[] = "Done";

void CQuorvaneView::OnOpenUrl() {
    COpenUrlDlg dialog;
    dialog.m_strUrl = ReadLastHistoryUrl();
    if (dialog.DoModal() != IDOK) {
        return;
    }
    AppendHistoryUrl(dialog.m_strUrl);
    LoadUrl(dialog.m_strUrl);
}

void CQuorvaneView::OnUpdateOpenUrl(CCmdUI*) {
    AfxSetStatusText(kLoadingUrl);
}

void CQuorvaneView::OnSearch() {
    AfxSetStatusText(kLoadingSearch);
    CSearchDlg dialog;
    SetWindowText(kSearchWindowText);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    LoadUrl(SearchUrl(SearchServiceUrl(), dialog.m_strSearchTerm));
}

void CQuorvaneView::OnHome() {
    LoadUrl(HomeWorldUrl(HomeSiteUrl(), static_cast<std::int64_t>(std::time(nullptr))));
}
