// The saved camera's commands: Record View, Reload keeping the camera and
// Show Last Viewpoint.
#include "view/ModuleValues.h"
#include "view/QuorvaneView.h"
#include "view/RecordedViews.h"
#include "view/SavedViewpoint.h"

constexpr char kRestoreArmed[] = "yes";
constexpr char kReloadWindowText[] = "Button Reload";
constexpr char kLastViewWindowText[] = "Last View";

void CQuorvaneView::OnRecordView() {
    if (!m_pControl) {
        return;
    }
    ReadCameraInto(*m_pControl, g_savedViewpoint);
    m_pControl->RecordViewpoint(NextViewName());
}

void CQuorvaneView::OnReload() {
    if (!m_pControl) {
        return;
    }
    g_strRestorePending = kRestoreArmed;
    ReadCameraInto(*m_pControl, g_savedViewpoint);
    LoadUrl(m_pControl->GetUrl());
}

void CQuorvaneView::OnUpdateReload(CCmdUI*) {
    SetWindowText(kReloadWindowText);
    if (!m_pControl || g_strRestorePending != kRestoreArmed) {
        return;
    }
    g_strRestorePending.clear();
    MoveCameraTo(*m_pControl, g_savedViewpoint);
}

void CQuorvaneView::OnShowLastViewpoint() {
    SetWindowText(kLastViewWindowText);
    if (m_pControl) {
        MoveCameraTo(*m_pControl, g_savedViewpoint);
    }
}
