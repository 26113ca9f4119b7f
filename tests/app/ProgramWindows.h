#pragma once
// The quorvane program run as its own process, and its windows on the X
// display, closed as a user closes them.
#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// Starts build/out/quorvane with arguments; its leak check is off (see
// BatchCaptureTest.cpp).
std::unique_ptr<QProcess> StartProgram(const QStringList& arguments,
                                       const QProcessEnvironment& extra = {});

// Whether the process pid shows a top-level window on the display (that of
// DISPLAY when none is named).
bool HasWindow(long long pid, const QString& display = {});
// Asks every top-level window of pid to close (the window's close button).
void CloseWindows(long long pid);

}  // namespace apptest
