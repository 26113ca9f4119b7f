// The quorvane-worlds program as a user runs it: settings, options over
// them, serving until it is told to stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QProcess>
#include <QRegularExpression>

#include "support/TempDir.h"

namespace {

const QString kProgram = QStringLiteral(QV_OUTPUT_DIR "/quorvane-worlds");

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        // The browser's settings file: both programs read the same one.
        config_.write("Vexora/Quorvane.ini",
                      "[server]\nroot=" + fromSettings_.path() + "\nport=0\naddress=127.0.0.1\n");
        fromSettings_.write("settings.wrl", "#VRML V2.0 utf8\n# settings\n");
        fromOption_.write("option.wrl", "#VRML V2.0 utf8\n# option\n");
    }

    // Starts the program; returns the port it reports, or 0.
    int start(QProcess& p, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(config_.path()));
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        p.start(kProgram, args);
        if (!p.waitForStarted(5000)) {
            return 0;
        }
        const QRegularExpression serving("at http://127\\.0\\.0\\.1:(\\d+)/");
        QString seen;
        while (p.waitForReadyRead(5000)) {
            seen += QString::fromUtf8(p.readAllStandardError());
            const auto m = serving.match(seen);
            if (m.hasMatch()) {
                return m.captured(1).toInt();
            }
        }
        return 0;
    }

    static int stop(QProcess& p) {
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(5000));
        return p.exitCode();
    }

    qvtest::TempDir config_, fromSettings_, fromOption_;
};

TEST_F(Program, ServesTheSettingsRootAndStopsCleanly) {
    QProcess p;
    const int port = start(p, {});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/settings.wrl");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "#VRML V2.0 utf8\n# settings\n");
    EXPECT_EQ(stop(p), 0);
    EXPECT_NE(p.readAllStandardError().indexOf("\"GET /settings.wrl HTTP/1.1\" 200"), -1);
}

TEST_F(Program, OptionsWinOverSettings) {
    QProcess p;
    const int port = start(p, {"--root", QString::fromStdString(fromOption_.path()), "--port=0"});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    EXPECT_EQ(client.Get("/option.wrl")->status, 200);
    EXPECT_EQ(client.Get("/settings.wrl")->status, 404);
    EXPECT_EQ(stop(p), 0);
}

TEST_F(Program, HelpAndWrongOptions) {
    QProcess help;
    help.start(kProgram, {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().startsWith("Usage: "));

    QProcess wrong;
    wrong.start(kProgram, {"--bogus"});
    ASSERT_TRUE(wrong.waitForFinished(5000));
    EXPECT_EQ(wrong.exitCode(), 2);
    EXPECT_NE(wrong.readAllStandardError().indexOf("Unknown option 'bogus'"), -1);

    // Without a display or any settings.
    QProcess version;
    QProcessEnvironment bare;
    bare.insert("HOME", QString::fromStdString(config_.path()));
    version.setProcessEnvironment(bare);
    version.start(kProgram, {"--version"});
    ASSERT_TRUE(version.waitForFinished(5000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_TRUE(version.readAllStandardOutput().startsWith("quorvane-worlds "));

    QProcess noRoot;
    noRoot.start(kProgram, {"--root", "/nonexistent/worlds", "--port", "0"});
    ASSERT_TRUE(noRoot.waitForFinished(5000));
    EXPECT_EQ(noRoot.exitCode(), 1);
    EXPECT_NE(noRoot.readAllStandardError().indexOf("/nonexistent/worlds"), -1);
}

}  // namespace
