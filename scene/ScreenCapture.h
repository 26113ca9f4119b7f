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
constexpr int kCaptureBitCount = 24;

// The capture folder setting; by default a Quorvane/capture folder in the
// user's pictures folder. No trailing slash.
std::string CaptureFolder();
// "<folder>/sc_<n>.BMP".
std::string CaptureFileName(const std::string& folder, int number);

// What one capture did: the file it wrote, or why it wrote none.
struct CaptureOutcome {
    bool written = false;
    std::string failure;
};

// Takes one picture of the control's window and writes it. The folder is
// created with its parents; the number is used up even when nothing is
// written. A write that fails after the file was created throws
// CFileException.
CaptureOutcome CaptureWindow(CVrmlControl* control);

class CScreenCapture : public CCmdTarget {
  public:
    explicit CScreenCapture(CQuorvaneView& view) : m_view(view) {}

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnCaptureScreen();
    // Every idle pass of the button bar: renews a looping tour, then takes
    // a recording capture. A failed recording capture stops the recording.
    void OnUpdateCaptureScreen(CCmdUI* pCmdUI);
    void OnVcrRecord();

  private:
    static std::span<const CmdEntry<CScreenCapture>> GetMessageMap();
    void RecordFrame(CVrmlControl* control);

    CQuorvaneView& m_view;
    int m_nRecordedFrame = -1;  // the frame the last recording capture took
};
