#include "scene/ScreenCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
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
constexpr char kRecording[] = "VCR Record: ";
constexpr char kFile[] = " file, ";
constexpr char kFiles[] = " files, ";
constexpr char kMegabytes[] = " MB";
constexpr char kLessFree[] = "less than ";
constexpr char kFreeIn[] = " MB free in ";
constexpr long long kMegabyte = 1024 * 1024;

CaptureOutcome Failed(const std::string& why) {
    return {false, why, 0};
}

// Creates the file of the first free number from *number on, so no capture
// ever replaces another, of this run, an earlier one or another program
// running at the same time. False, with *number the one tried, when the
// folder takes no file.
bool ReserveCaptureFile(const std::string& folder, int* number) {
    for (;; ++*number) {
        const std::string path = CaptureFileName(folder, *number);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
}

// Writes the reserved file; a failure leaves no file behind.
bool WriteReservedFile(const std::string& path, const DibBlock& dib) {
    try {
        if (WriteDibFile(path, &dib)) {
            return true;
        }
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    ::unlink(path.c_str());
    return false;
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

// The free bytes of the disk the folder is (or will be) on, that of its
// nearest existing ancestor; -1 when unknown.
long long FreeBytesFor(const std::string& folder) {
    QString path = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
    while (!QFileInfo::exists(path) && path != QDir::rootPath()) {
        path = QFileInfo(path).path();
    }
    const QStorageInfo disk(path);
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

}  // namespace

std::string RecordingText(int files, long long bytes) {
    const QString megabytes = QString::number(static_cast<double>(bytes) / kMegabyte, 'f', 1);
    return kRecording + std::to_string(files) + (files == 1 ? kFile : kFiles) +
           megabytes.toStdString() + kMegabytes;
}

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
    const bool reserved = ReserveCaptureFile(folder, &g_nCaptureCount);
    g_strCapturePath = CaptureFileName(folder, g_nCaptureCount);
    if (!reserved || !WriteReservedFile(g_strCapturePath, dib)) {
        return Failed(kCannotCreate + g_strCapturePath);
    }
    return {true, {}, static_cast<long long>(kFileHeaderSize + dib.size())};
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
    const std::string folder = CaptureFolder();
    const long long minFree = ReadSettingNumber(kSettingMinFreeMegabytes, kDefaultMinFreeMegabytes);
    const long long free = minFree > 0 ? FreeBytesFor(folder) : -1;
    if (free >= 0 && free < minFree * kMegabyte) {
        StopRecording(kLessFree + std::to_string(minFree) + kFreeIn + folder);
        return;
    }
    CaptureOutcome outcome;
    try {
        outcome = CaptureWindow(control);
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    // A frame that could not be written is taken again when recording resumes.
    m_nRecordedFrame = outcome.written ? control->FramesDrawn() : -1;
    if (!outcome.written) {
        StopRecording(outcome.failure);
        return;
    }
    ++m_nRecorded;
    m_recordedBytes += outcome.bytes;
    AfxSetStatusText(RecordingText(m_nRecorded, m_recordedBytes));
}

void CScreenCapture::StopRecording(const std::string& why) {
    g_bVcrRecord = 0;
    AfxSetStatusText(kRecordingStopped + why);
}

void CScreenCapture::OnVcrRecord() {
    g_bVcrRecord = g_bVcrRecord != 1 ? 1 : 0;
    m_nRecorded = 0;
    m_recordedBytes = 0;
}
