// The files the desktop reads pass the desktop's own checks.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kGenerated = QStringLiteral(QV_OUTPUT_DIR "/../res/");

struct Check {
    const char* tool;
    QStringList arguments;
};

TEST(DesktopFiles, PassTheirValidators) {
    const std::vector<Check> checks = {
        {"desktop-file-validate", {kGenerated + "com.vexora.Quorvane.desktop"}},
        {"appstreamcli", {"validate", "--no-net", kGenerated + "com.vexora.Quorvane.metainfo.xml"}},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.tool);
        if (QStandardPaths::findExecutable(check.tool).isEmpty()) {
            GTEST_SKIP() << check.tool << " is not installed (make test installs it)";
        }
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(check.tool, check.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        const std::string said = tool.readAll().toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << said;
        EXPECT_EQ(said.find("error"), std::string::npos) << said;
        EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    }
}

}  // namespace
