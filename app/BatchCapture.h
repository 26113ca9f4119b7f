#pragma once
// The batch mode: load a world, draw one frame from its bound viewpoint at
// a size and write it as an image, off screen: no window, no display needed.
#include <QSize>
#include <ostream>
#include <string>

constexpr int kCaptureWritten = 0;
constexpr int kCaptureNotLoaded = 2;
constexpr int kCaptureNotWritten = 3;

// Returns the process's exit status; reasons go to err.
int RunBatchCapture(const std::string& world, const std::string& outPath, QSize size,
                    std::ostream& err);

// Whether the command line asks for the batch mode.
bool IsBatchCapture(int argc, char** argv);
// Before the application object exists: no windowing system is asked for
// (unless one is named).
void PrepareBatchCapture();
