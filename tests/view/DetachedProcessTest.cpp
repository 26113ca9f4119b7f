// Command lines split as the Windows C runtime splits them, and scripts
// started directly with those arguments, detached and never waited for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "support/EventLoop.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "view/DetachedProcess.h"

namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> args;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheArguments) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitTest,
    ::testing::Values(
        SplitCase{"perl do.pl", {"perl", "do.pl"}}, SplitCase{"  a \t b  ", {"a", "b"}},
        SplitCase{"a \"b c\" d", {"a", "b c", "d"}}, SplitCase{"a \"\" b", {"a", "", "b"}},
        SplitCase{"a\\b c\\\\d", {"a\\b", "c\\\\d"}}, SplitCase{"a\\\"b", {"a\"b"}},
        SplitCase{"a\\\\\"b c\"", {"a\\b c"}}, SplitCase{"\"a\"\"b\"", {"a\"b"}},
        SplitCase{"x -myURL=http://h/a b.wrl?q=1&r=2", {"x", "-myURL=http://h/a", "b.wrl?q=1&r=2"}},
        SplitCase{"x $(rm -rf ~);echo `id`", {"x", "$(rm", "-rf", "~);echo", "`id`"}},
        SplitCase{"x DEF A Viewpoint{\nposition 1", {"x", "DEF", "A", "Viewpoint{\nposition", "1"}},
        SplitCase{"x \"unterminated quote", {"x", "unterminated quote"}}, SplitCase{"", {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(StartDetached, HostileTextReachesTheScriptAsTextAndNothingWaits) {
    qvtest::TempDir dir;
    const std::string out = dir.file("args");
    const std::string program = dir.file("stand-in");
    qvtest::writeStandIn(program, out);
    const std::string line = program + " -myViewpoint=a;touch " + dir.file("pwned") +
                             " -myURL=$(touch " + dir.file("pwned2") + ") \"q\\\"uote\" line\nfeed";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartDetached(program, line));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(3));  // the script sleeps 5
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(QString::fromStdString(out)); }));
    const std::vector<std::string> expected = {
        "-myViewpoint=a;touch",   dir.file("pwned"), "-myURL=$(touch",
        dir.file("pwned2") + ")", "q\"uote",         "line\nfeed"};
    EXPECT_EQ(qvtest::readArguments(out), expected);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("pwned"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("pwned2"))));
}

// This program ignores SIGPIPE (so does the test program); a script keeps
// the default, so that it ends on a closed pipe like any program.
TEST(StartDetached, TheScriptHasItsOwnSessionNoInputAndDefaultSignals) {
    qvtest::TempDir dir;
    const std::string out = dir.file("state");
    const std::string program =
        dir.write("state.sh",
                  "#!/bin/sh\n{ grep SigIgn /proc/$$/status; cut -d' ' -f6 /proc/$$/stat; "
                  "readlink /proc/$$/fd/0; } > '" +
                      out + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n");
    chmod(program.c_str(), 0755);
    ASSERT_EQ(std::signal(SIGPIPE, SIG_IGN) == SIG_ERR, false);
    ASSERT_TRUE(StartDetached(program, "state.sh"));
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(QString::fromStdString(out)); }));
    const QStringList lines = QString::fromStdString(qvtest::readFile(out)).split('\n');
    ASSERT_GE(lines.size(), 3);
    const quint64 ignored = lines[0].section('\t', 1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & (quint64{1} << (SIGPIPE - 1)), 0u) << lines[0].toStdString();
    EXPECT_NE(lines[1].trimmed().toLongLong(), static_cast<long long>(getsid(0)));
    EXPECT_EQ(lines[2], "/dev/null");
}

TEST(StartDetached, AMissingProgramIsAFailedStart) {
    EXPECT_FALSE(StartDetached("no-such-interpreter-here", "no-such-interpreter-here x.pl"));
    EXPECT_FALSE(StartDetached("/nonexistent/perl", "/nonexistent/perl x.pl"));
}

TEST(FindProgram, TakesTheFirstExecutableOfThatNameOnThePath) {
    qvtest::TempDir dir;
    const std::string plain = dir.write("a/tool", "not a program");
    const std::string first = dir.write("b/tool", "#!/bin/sh\n");
    const std::string second = dir.write("c/tool", "#!/bin/sh\n");
    ::chmod(first.c_str(), 0755);
    ::chmod(second.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (dir.file("a") + ":" + dir.file("b") + ":" + dir.file("c")).c_str(), 1);
    EXPECT_EQ(FindProgram("tool"), first);  // not the file that cannot run
    EXPECT_EQ(FindProgram("other"), "");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(FindProgram(second), second);  // a path is taken as it is
    EXPECT_EQ(FindProgram(plain), "");
}

}  // namespace
