#pragma once
// Drives the real application in-process: user folders in a temporary
// place, message boxes and file dialogs answered by the test, and a choice
// of how the control starts.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QuorvaneApp.h"
#include "support/TempDir.h"

class CMainFrame;
class CQuorvaneView;

namespace apptest {

// The control without a window: loads and saves, draws nothing.
bool StartHeadless(CVrmlControl& control, QWidget*, const QRect&);
// The control as the program starts it (needs OpenGL).
bool StartWindowed(CVrmlControl& control, QWidget* parent, const QRect& rect);
bool StartNever(CVrmlControl&, QWidget*, const QRect&);

// A small world that loads quickly.
constexpr char kBoxWorld[] =
    "#VRML V2.0 utf8\n"
    "Viewpoint { position 0 0 6 description \"front\" }\n"
    "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 emissiveColor 1 0 0 } }"
    " geometry Box { size 3 3 3 } }\n";

// Runs the event loop until pred holds or ms have passed; the last value of pred.
bool WaitFor(const std::function<bool()>& pred, int ms = 10000);
// Lets the event loop go idle once or more (idle passes run).
void RunIdle(int ms = 30);

// A command target that handles the given commands by recording them, and
// counts the update passes it is asked for.
class CommandRecorder : public CCmdTarget {
  public:
    explicit CommandRecorder(std::vector<unsigned> ids, bool withUpdate = false)
        : m_ids(std::move(ids)), m_bWithUpdate(withUpdate) {}
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    std::vector<unsigned> executed;
    int updates = 0;

  private:
    std::vector<unsigned> m_ids;
    bool m_bWithUpdate;
};

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // InitInstance with a command line (without the program name).
    bool Start(const QStringList& arguments = {},
               CQuorvaneView::ControlStarter starter = StartHeadless);
    CMainFrame& Frame() const;
    CQuorvaneView& View() const;
    std::string WriteWorld(const std::string& name) const { return dir.write(name, kBoxWorld); }
    std::string StatusText() const;
    // Waits until the control has nothing more to load; the world it shows.
    std::string WaitForLoad();
    // Waits until no file is being opened; whether path is the document then.
    bool WaitForDocument(const std::string& path);

    qvtest::TempDir dir;
    std::unique_ptr<CQuorvaneApp> app;
    std::vector<std::string> boxes;                 // message boxes shown
    std::vector<std::string> nextFileNames;         // answers to the file dialogs
    std::function<void(const std::string&)> onBox;  // runs while a box is up
};

}  // namespace apptest
