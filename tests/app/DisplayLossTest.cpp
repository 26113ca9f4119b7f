// The program on a display that goes away under it ends cleanly: no crash
// while its windows are torn down.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "AppFixture.h"
#include "ProgramWindows.h"

namespace apptest {
namespace {

// A virtual X server of the test's own, which the test can take away.
class OwnDisplay {
  public:
    OwnDisplay() {
        server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                               "800x600x24", "+extension", "GLX"});
        if (server_.waitForReadyRead(30000)) {
            name_ = ":" + QString::fromLatin1(server_.readLine().trimmed());
        }
    }
    ~OwnDisplay() { TakeAway(); }
    const QString& Name() const { return name_; }
    void TakeAway() {
        server_.terminate();
        server_.waitForFinished(10000);
    }

  private:
    QProcess server_;
    QString name_;
};

TEST_F(AppTest, WhenTheDisplayGoesAwayTheProgramEndsWithoutACrash) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    OwnDisplay display;
    ASSERT_FALSE(display.Name().isEmpty());
    QProcessEnvironment env;
    env.insert("DISPLAY", display.Name());
    env.insert("XAUTHORITY", "/nonexistent");  // the server asks for no cookie
    env.insert("QT_QPA_PLATFORM", "xcb");
    auto program = StartProgram({QString::fromStdString(WriteWorld("shown.wrl"))}, env);
    ASSERT_TRUE(program->waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return HasWindow(program->processId(), display.Name()); }, 60000))
        << program->readAllStandardError().toStdString();
    RunIdle(500);  // it draws
    display.TakeAway();
    ASSERT_TRUE(program->waitForFinished(30000));
    const std::string errors = program->readAllStandardError().toStdString();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(program->exitCode(), 1) << errors;  // the window system's own exit
}

}  // namespace
}  // namespace apptest
