#include <gtest/gtest.h>

#include <QDir>

#include "app/CommandLine.h"

namespace {

using Shell = CCommandLineInfo::Shell;

TEST(CommandLineTest, ParsesEachForm) {
    struct Case {
        QStringList arguments;
        Shell shell;
        std::vector<std::string> worlds;
        std::string captureTo;
        QSize size;
    };
    const QSize standard(800, 600);
    const std::vector<Case> cases = {
        {{}, Shell::FileNew, {}, "", standard},
        {{"a.wrl"}, Shell::FileOpen, {"a.wrl"}, "", standard},
        // A file manager passes several files, or file: URLs (%U).
        {{"a.wrl", "/w/b.wrl"}, Shell::FileOpen, {"a.wrl", "/w/b.wrl"}, "", standard},
        {{"file:///w/my%20world.wrl"}, Shell::FileOpen, {"/w/my world.wrl"}, "", standard},
        {{"http://host/world.wrl"}, Shell::FileOpen, {"http://host/world.wrl"}, "", standard},
        {{"HTTPS://Host:8443/a b.wrl?x=1"},
         Shell::FileOpen,
         {"https://host:8443/a%20b.wrl?x=1"},
         "",
         standard},
        {{"--", "-odd.wrl"}, Shell::FileOpen, {"-odd.wrl"}, "", standard},
        {{"--help"}, Shell::Help, {}, "", standard},
        {{"-h"}, Shell::Help, {}, "", standard},
        {{"--version"}, Shell::Version, {}, "", standard},
        {{"--register-desktop"}, Shell::RegisterDesktop, {}, "", standard},
        {{"--capture-to", "o.png", "w.wrl"}, Shell::Capture, {"w.wrl"}, "o.png", standard},
        {{"w.wrl", "--size", "64x48", "--capture-to", "o.png"},
         Shell::Capture,
         {"w.wrl"},
         "o.png",
         QSize(64, 48)},
        {{"--capture-to=o.png", "http://h/w.wrl"},
         Shell::Capture,
         {"http://h/w.wrl"},
         "o.png",
         standard},
        {{"ftp://host/world.wrl"}, Shell::Error, {}, "", standard},
        {{"javascript:alert(1)"}, Shell::Error, {}, "", standard},
        {{"--capture-to", "o.png", "a.wrl", "b.wrl"}, Shell::Error, {}, "", standard},
        {{"--register-desktop", "a.wrl"}, Shell::Error, {}, "", standard},
        {{"--size", "64x48", "w.wrl"}, Shell::Error, {}, "", standard},
        {{"--capture-to", "o.png"}, Shell::Error, {}, "", standard},
        {{"--capture-to"}, Shell::Error, {}, "", standard},
        {{"--capture-to", "o.png", "--size", "0x10", "w.wrl"}, Shell::Error, {}, "", standard},
        {{"--capture-to", "o.png", "--size", "big", "w.wrl"}, Shell::Error, {}, "", standard},
        {{"--frobnicate"}, Shell::Error, {}, "", standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CCommandLineInfo info = ParseCommandLine(QStringList{"quorvane"} + c.arguments);
        EXPECT_EQ(info.m_nShellCommand, c.shell);
        if (c.shell == Shell::Error) {
            EXPECT_FALSE(info.m_strError.empty());
            continue;
        }
        EXPECT_EQ(info.m_worlds, c.worlds);
        EXPECT_EQ(info.m_strFileName, c.worlds.empty() ? "" : c.worlds.front());
        EXPECT_EQ(info.m_strCaptureTo, c.captureTo);
        EXPECT_EQ(info.m_captureSize, c.size);
    }
}

TEST(CommandLineTest, OnlyHttpAndHttpsAreWebAddresses) {
    EXPECT_TRUE(IsWebAddress("http://h/a.wrl"));
    EXPECT_TRUE(IsWebAddress("https://h/a.wrl"));
    for (const char* other : {"/w/a.wrl", "a.wrl", "http.wrl", "file:///w/a.wrl", "http:a.wrl"}) {
        EXPECT_FALSE(IsWebAddress(other)) << other;
    }
}

}  // namespace
