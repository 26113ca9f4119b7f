#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using Shell = CCommandLineInfo::Shell;

TEST(CommandLineTest, ParsesEachForm) {
    struct Case {
        QStringList arguments;
        Shell shell;
        std::string file;
        std::string captureTo;
        QSize size;
    };
    const std::vector<Case> cases = {
        {{}, Shell::FileNew, "", "", QSize(800, 600)},
        {{"a.wrl"}, Shell::FileOpen, "a.wrl", "", QSize(800, 600)},
        {{"--help"}, Shell::Help, "", "", QSize(800, 600)},
        {{"--version"}, Shell::Version, "", "", QSize(800, 600)},
        {{"--capture-to", "o.png", "w.wrl"}, Shell::Capture, "w.wrl", "o.png", QSize(800, 600)},
        {{"w.wrl", "--size", "64x48", "--capture-to", "o.png"},
         Shell::Capture,
         "w.wrl",
         "o.png",
         QSize(64, 48)},
        {{"a.wrl", "b.wrl"}, Shell::Error, "", "", QSize(800, 600)},
        {{"--size", "64x48", "w.wrl"}, Shell::Error, "", "", QSize(800, 600)},
        {{"--capture-to", "o.png"}, Shell::Error, "", "", QSize(800, 600)},
        {{"--capture-to"}, Shell::Error, "", "", QSize(800, 600)},
        {{"--capture-to", "o.png", "--size", "0x10", "w.wrl"},
         Shell::Error,
         "",
         "",
         QSize(800, 600)},
        {{"--capture-to", "o.png", "--size", "big", "w.wrl"},
         Shell::Error,
         "",
         "",
         QSize(800, 600)},
        {{"--frobnicate"}, Shell::Error, "", "", QSize(800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CCommandLineInfo info = ParseCommandLine(QStringList{"quorvane"} + c.arguments);
        EXPECT_EQ(info.m_nShellCommand, c.shell);
        if (c.shell == Shell::Error) {
            EXPECT_FALSE(info.m_strError.empty());
            continue;
        }
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strCaptureTo, c.captureTo);
        EXPECT_EQ(info.m_captureSize, c.size);
    }
}

}  // namespace
