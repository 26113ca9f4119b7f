#pragma once
// The application with a world server on a free loopback port behind every
// web setting, the commands pressed as the user presses them, and the
// navigation and viewpoint globals back at their start values.
#include <QDialog>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "server/WorldServer.h"
#include "view/HistoryFile.h"
#include "vrml/Browser.h"

namespace apptest {

// Runs answer on the next modal dialog once it is up.
void AnswerNextDialog(std::function<void(QDialog&)> answer);
// Types text into the dialog's edit box and presses its OK button.
void ConfirmDialogWith(QDialog& dialog, const std::string& text);

class NavTest : public AppTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Start() with the load events recorded and still shown in the status
    // bar, and the first idle pass run.
    bool StartNav(const QStringList& arguments = {},
                  CQuorvaneView::ControlStarter starter = StartHeadless);
    // The command's button, or its menu item when it has no button; the
    // menu item's popup is opened first, as the user opens it.
    void Press(unsigned id);
    // Opens the menu popup holding the command's item: its update handlers run.
    QAction* OpenMenuOf(unsigned id);
    vrml::Browser& Browser() const;
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
    // Loads url through the view and waits until it and its resources are in.
    std::string Load(const std::string& url);
    std::string History() const { return qvtest::readFile(g_strHistoryPath); }
    // The world server's access-log lines so far, one a request.
    std::vector<std::string> Requests() const;

    qvtest::TempDir root;  // the folder the world server serves
    worlds::WorldServer server;
    std::vector<std::string> loads;  // every load the control started

  private:
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

}  // namespace apptest
