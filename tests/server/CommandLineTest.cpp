// The program's options and where it finds the bundled worlds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "server/CommandLine.h"
#include "server/DefaultRoot.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

TEST(CommandLine, OptionsInBothSpellings) {
    const auto cl =
        worlds::parseCommandLine({"--root", "/srv/w", "--address=0.0.0.0", "--port=8080"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_EQ(cl.root, "/srv/w");
    EXPECT_EQ(cl.address, "0.0.0.0");
    EXPECT_EQ(cl.port, 8080);
    EXPECT_FALSE(cl.help);
    const auto none = worlds::parseCommandLine({});
    EXPECT_FALSE(none.root || none.address || none.port);
    EXPECT_TRUE(worlds::parseCommandLine({"--help"}).help);
    EXPECT_TRUE(worlds::parseCommandLine({"-h"}).help);
    EXPECT_TRUE(worlds::parseCommandLine({"--version"}).version);
    EXPECT_EQ(worlds::parseCommandLine({"--port", "0"}).port, 0);
}

TEST(CommandLine, WrongArgumentsGiveAnError) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"}, {"--port=-1"}, {"--port", "80x"}, {"--port="},
        {"--root"},          {"--verbose"}, {"file.wrl"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(worlds::parseCommandLine(args).error.empty()) << args.front();
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = worlds::usageText("quorvane-worlds");
    for (const char* word : {"--root", "--address", "--port", "--help", "127.0.0.1", "17480"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

TEST(DefaultRoot, BesideTheProgramThenItsShareFolderThenTheDataFolders) {
    qvtest::TempDir dir;
    const std::string dataDirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
    setenv("XDG_DATA_DIRS", (dir.file("none") + ":" + dir.file("sys")).c_str(), 1);
    const fs::path bin = dir.file("prefix/bin");
    fs::create_directories(bin);
    // Nowhere: the share folder beside the program is named.
    EXPECT_EQ(worlds::defaultWorldsRoot(bin), fs::path(dir.file("prefix/share/quorvane/worlds")));
    fs::create_directories(dir.file("sys/quorvane/worlds"));
    EXPECT_EQ(worlds::defaultWorldsRoot(bin), fs::path(dir.file("sys/quorvane/worlds")));
    fs::create_directories(dir.file("prefix/share/quorvane/worlds"));
    EXPECT_EQ(worlds::defaultWorldsRoot(bin), fs::path(dir.file("prefix/share/quorvane/worlds")));
    fs::create_directories(dir.file("prefix/bin/worlds"));
    EXPECT_EQ(worlds::defaultWorldsRoot(bin), fs::path(dir.file("prefix/bin/worlds")));
    setenv("XDG_DATA_DIRS", dataDirs.c_str(), 1);
}

}  // namespace
