#include "view/NavigationCommands.h"

#include "view/QuorvaneView.h"
#include "view/TourState.h"

constexpr char kWorldLabel[] = "My World";
constexpr char kHeadlightUpdated[] = "Updated HiLight";
constexpr char kTourWindowText[] = "Howdy";
constexpr char kFigure[] =
    "Shape{appearance Appearance {material Material {diffuseColor 1 1 0}}geometry Sphere{}}";

short NextHeadlight(short current) {
    return FlippedFlag(current);
}

void CQuorvaneView::OnHeadlight() {
    if (!m_pControl) {
        return;
    }
    m_pControl->SetHeadlight(NextHeadlight(m_pControl->GetHeadlight()));
    m_pControl->SetWorldLabelB(kWorldLabel);
    m_pControl->SetWorldLabelA(kWorldLabel);
}

void CQuorvaneView::OnUpdateHeadlight(CCmdUI*) {
    SetWindowText(kHeadlightUpdated);
}

void CQuorvaneView::OnPlayTour() {
    if (m_pControl) {
        m_pControl->SetTourPlaying(g_bPlayTour != 0);
        g_bPlayTour = FlippedFlag(g_bPlayTour);
    }
    SetWindowText(kTourWindowText);
}

void CQuorvaneView::OnLoopTour() {
    if (!m_pControl) {
        return;
    }
    g_bLoopTour = FlippedFlag(g_bLoopTour);
    m_pControl->SetTourPlaying(g_bLoopTour == 1);
}

void CQuorvaneView::OnMoveFigure() {
    if (m_pControl) {
        m_pControl->AddNode(m_pControl->CreateVrmlFromString(kFigure));
    }
}

void CQuorvaneView::OnInvokeOption() {
    if (m_pControl) {
        m_pControl->InvokeOption(true);
    }
}
