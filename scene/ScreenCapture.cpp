#include "scene/ScreenCapture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <exception>

#include "control/VrmlControl.h"
#include "scene/DibFile.h"
#include "view/AppSettings.h"
#include "view/CommandIds.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"
#include "view/TourState.h"

int g_nCaptureCount = 1000;
std::string g_strCapturePath;
int g_bVcrRecord = 0;

namespace {

constexpr char kCaptureBeside[] = "/Quorvane/capture";
constexpr char kFilePrefix[] = "/sc_";
constexpr char kFileSuffix[] = ".BMP";
constexpr char kNoPicture[] = "the view shows no picture";
constexpr char kCannotCreate[] = "cannot create ";
constexpr char kRecordingStopped[] = "VCR Record stopped: ";

CaptureOutcome Failed(const std::string& why) {
    return {false, why};
}

// Puts the picture on the clipboard unless it holds that picture already:
// each change of the clipboard wakes the event loop and with it an idle
// pass, so recording a still view would otherwise feed itself.
void PutOnClipboard(const QImage& pixels) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard() && clipboard->image() == pixels) {
        return;
    }
    clipboard->setImage(pixels);
}

}  // namespace

std::string CaptureFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return ReadSettingText(kSettingCaptureFolder, pictures.toStdString() + kCaptureBeside);
}

std::string CaptureFileName(const std::string& folder, int number) {
    return folder + kFilePrefix + std::to_string(number) + kFileSuffix;
}

CaptureOutcome CaptureWindow(CVrmlControl* control) {
    const std::string folder = CaptureFolder();
    QDir().mkpath(QString::fromStdString(folder));  // a folder that cannot be made passes
    g_strCapturePath = folder + kFilePrefix;
    ++g_nCaptureCount;
    const QImage pixels = control->GrabPixels();
    if (pixels.isNull()) {
        return Failed(kNoPicture);
    }
    PutOnClipboard(pixels);
    const DibBlock dib = FormDib(pixels, kCaptureBitCount);
    g_strCapturePath = CaptureFileName(folder, g_nCaptureCount);
    if (!WriteDibFile(g_strCapturePath, &dib)) {
        return Failed(kCannotCreate + g_strCapturePath);
    }
    return {true, {}};
}

std::span<const CmdEntry<CScreenCapture>> CScreenCapture::GetMessageMap() {
    static const CmdEntry<CScreenCapture> map[] = {
        {ID_CAPTURE_SCREEN, &CScreenCapture::OnCaptureScreen,
         &CScreenCapture::OnUpdateCaptureScreen},
        {ID_VCR_RECORD, &CScreenCapture::OnVcrRecord},
    };
    return map;
}

bool CScreenCapture::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI);
}

void CScreenCapture::OnCaptureScreen() {
    if (CVrmlControl* control = m_view.m_pControl.get()) {
        CaptureWindow(control);
    }
}

void CScreenCapture::OnUpdateCaptureScreen(CCmdUI*) {
    CVrmlControl* control = m_view.m_pControl.get();
    if (control == nullptr) {
        return;
    }
    if (g_bLoopTour == 1) {
        control->SetTourPlaying(true);
    }
    if (g_bVcrRecord == 1) {
        RecordFrame(control);
    }
}

// One file a drawn frame: an idle pass with no new frame records nothing.
void CScreenCapture::RecordFrame(CVrmlControl* control) {
    if (control->GetWindow() != nullptr && control->FramesDrawn() == m_nRecordedFrame) {
        return;
    }
    std::string failure;
    try {
        failure = CaptureWindow(control).failure;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // A frame that could not be written is taken again when recording resumes.
    m_nRecordedFrame = failure.empty() ? control->FramesDrawn() : -1;
    if (!failure.empty()) {
        g_bVcrRecord = 0;
        AfxSetStatusText(kRecordingStopped + failure);
    }
}

void CScreenCapture::OnVcrRecord() {
    g_bVcrRecord = g_bVcrRecord != 1 ? 1 : 0;
}
