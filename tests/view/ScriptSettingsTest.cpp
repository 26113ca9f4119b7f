#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include "support/UserFolders.h"
#include "view/AppSettings.h"
#include "view/DetachedProcess.h"
#include "view/HudOverlay.h"
#include "view/OverlayToggle.h"
#include "view/RememberView.h"
#include "view/ScriptSettings.h"

namespace {

class ScriptSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qvtest::IsolateUserFolders();
        OpenAppSettings()->clear();
    }
    void TearDown() override { OpenAppSettings()->clear(); }
    static void Set(const char* key, const std::string& value) {
        OpenAppSettings()->setValue(key, QString::fromStdString(value));
    }
};

TEST_F(ScriptSettingsTest, RememberViewsCommandLineIsPerlAndTheBundledScriptByDefault) {
    // The shipped scripts, staged in the build tree as they are installed.
    const std::string bundled =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/quorvane/scripts")
            .toStdString();
    EXPECT_EQ(ScriptInterpreter(), "perl");
    EXPECT_EQ(ScriptsFolder(), bundled);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(bundled + "/do.pl")));
    EXPECT_EQ(RememberViewCommandLine(), "perl " + bundled + "/do.pl");
    Set(kSettingScriptInterpreter, "/opt/perl/bin/perl");
    Set(kSettingScriptsFolder, "/srv/3d");
    EXPECT_EQ(RememberViewCommandLine(), "/opt/perl/bin/perl /srv/3d/do.pl");
}

TEST_F(ScriptSettingsTest, QuotedArgumentsSplitBackUnchanged) {
    const std::vector<std::string> arguments = {
        "plain",      "with blank", "tab\there",  "",       "quote\"inside",
        "\"",         "trail\\",    "back\\\\",   "a\\\"b", "x\\ y",
        "semi;colon", "$(id)",      "line\nfeed", "`id`",   "\\\\server\\share\\",
    };
    for (const std::string& argument : arguments) {
        const std::string line = "perl " + QuoteCommandArgument(argument) + " next";
        EXPECT_EQ(SplitCommandLine(line), (std::vector<std::string>{"perl", argument, "next"}))
            << line;
    }
    EXPECT_EQ(QuoteCommandArgument("/usr/bin/perl"), "/usr/bin/perl");  // the shape stays
    EXPECT_EQ(QuoteCommandArgument("/my 3d/do.pl"), "\"/my 3d/do.pl\"");
}

TEST_F(ScriptSettingsTest, OverlaysAreOneLineOfVrmlWithTheirUrlEscaped) {
    Set(kSettingHomeSite, "http://h:1");
    EXPECT_EQ(HudOverlayText(),
              "DEF HUDVexora Transform{children[Inline {url \"http://h:1/hud.wrl\"}]}");
    EXPECT_EQ(InlineOverlayText("a\"b\\c"),
              "DEF HUDVexora Transform{children[Inline {url \"a\\\"b\\\\c\"}]}");
    Set(kSettingScriptsFolder, "/my 3d/\"x\"");
    EXPECT_EQ(RgbOverlayText(),
              "DEF HUDVexora Transform{children[Inline {url "
              "\"file:///my%203d/%22x%22/rgb.wrl\"}]}");
}

}  // namespace
