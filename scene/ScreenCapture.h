#pragma once
// Capture Screen and VCR Record: the control's pixels as shown, put on the
// clipboard and written as a numbered bitmap file into the capture folder,
// once or at every idle pass of the button bar.
#include <span>
#include <string>

#include "view/CmdTarget.h"

class CQuorvaneView;
class CVrmlControl;

// The number of the last capture; 1000 at start, advanced before each.
extern int g_nCaptureCount;
// The file being written by the last capture ("<folder>/sc_" until it is named).
extern std::string g_strCapturePath;
// 1 while recording.
extern int g_bVcrRecord;

constexpr char kSettingCaptureFolder[] = "capture/folder";
// Recording stops when the capture folder's disk has less free (0: never).
constexpr char kSettingMinFreeMegabytes[] = "capture/minFreeMegabytes";
constexpr long long kDefaultMinFreeMegabytes = 1024;
constexpr int kCaptureBitCount = 24;

// The capture folder setting; by default a Quorvane/capture folder in the
// user's pictures folder. No trailing slash.
std::string CaptureFolder();
// "<folder>/sc_<n>.BMP".
std::string CaptureFileName(const std::string& folder, int number);
// The status text while recording: "VCR Record: 3 files, 0.2 MB".
std::string RecordingText(int files, long long bytes);

// What one capture did: the file it wrote, or why it wrote none.
struct CaptureOutcome {
    bool written = false;
    std::string failure;
    long long bytes = 0;  // the size of the file written
};

// Takes one picture of the control's window and writes it. The folder is
// created with its parents; the number is used up even when nothing is
// written, and a number whose file exists is passed over (no file is ever
// replaced). A write that fails after the file was created throws
// CFileException.
CaptureOutcome CaptureWindow(CVrmlControl* control);

class CScreenCapture : public CCmdTarget {
  public:
    explicit CScreenCapture(CQuorvaneView& view) : m_view(view) {}

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnCaptureScreen();
    // Every idle pass of the button bar: renews a looping tour, then takes
    // a recording capture. The status bar counts the files and bytes of the
    // recording; a failed capture, or a disk nearly full, stops it.
    void OnUpdateCaptureScreen(CCmdUI* pCmdUI);
    void OnVcrRecord();

  private:
    static std::span<const CmdEntry<CScreenCapture>> GetMessageMap();
    void RecordFrame(CVrmlControl* control);
    void StopRecording(const std::string& why);

    CQuorvaneView& m_view;
    int m_nRecorded = 0;  // files of the recording under way
    long long m_recordedBytes = 0;
    int m_nRecordedFrame = -1;  // the frame the last recording capture took
};
