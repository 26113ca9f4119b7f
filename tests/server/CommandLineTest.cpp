// The program's options and where it finds the bundled worlds.
#include <gtest/gtest.h>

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

TEST(DefaultRoot, BesideTheProgramThenInstalledThenSource) {
    qvtest::TempDir dir;
    fs::create_directories(dir.file("prefix/bin"));
    EXPECT_EQ(worlds::defaultWorldsRoot(dir.file("prefix/bin")), fs::path(QV_SOURCE_DIR "/worlds"));
    fs::create_directories(dir.file("prefix/share/quorvane/worlds"));
    EXPECT_EQ(worlds::defaultWorldsRoot(dir.file("prefix/bin")),
              fs::path(dir.file("prefix/share/quorvane/worlds")));
    fs::create_directories(dir.file("prefix/bin/worlds"));
    EXPECT_EQ(worlds::defaultWorldsRoot(dir.file("prefix/bin")),
              fs::path(dir.file("prefix/bin/worlds")));
}

}  // namespace
