#pragma once
// Many test programs start at once against one virtual display, whose
// server may turn a connection away for a moment: wait for it rather than
// let the window system's start-up fail the test.
namespace qvtest {

void waitForDisplay();

}  // namespace qvtest
