// Fly Around World and Calc Ray Hit: the texts they build, what a started
// interpreter receives for hostile names and addresses, and the bundled
// Tervalo script run by the real interpreter.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdlib>

#include "SceneViewFixture.h"
#include "scene/SceneCommands.h"
#include "scene/ScriptBridge.h"
#include "support/EventLoop.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "view/AppSettings.h"
#include "view/CmdRouter.h"
#include "view/CommandIds.h"
#include "view/DetachedProcess.h"
#include "view/SavedViewpoint.h"
#include "vrml/Browser.h"

namespace scenetest {
namespace {

struct ValueCase {
    float value;
    const char* text;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.text;
}

class ScriptValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ScriptValueTest, EightDecimalsOfTheWidenedFloat) {
    EXPECT_EQ(FormatScriptValue(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScriptValueTest,
    ::testing::Values(ValueCase{1.6f, "1.60000002"}, ValueCase{-2.5f, "-2.50000000"},
                      ValueCase{0.0f, "0.00000000"}, ValueCase{10.0f, "10.00000000"},
                      ValueCase{-0.0f, "-0.00000000"}, ValueCase{1e-9f, "0.00000000"},
                      ValueCase{123456.789f, "123456.78906250"}));

TEST(ScriptTexts, TheViewpointTextOfTheEntryExample) {
    SavedViewpoint camera;
    camera.posY = 1.6f;
    camera.posZ = 10.0f;
    camera.axisZ = 1.0f;
    EXPECT_EQ(FlyAroundViewpointText("Entry", camera),
              "DEF Entry Viewpoint{\n"
              "position 0.00000000 1.60000002 10.00000000\n"
              "orientation 0.00000000 0.00000000 1.00000000 0.00000000\n"
              "description \"Entry\"\n"
              "}");
    // An empty name stays an argument of its own.
    const std::string empty = FlyAroundViewpointText("", camera);
    EXPECT_EQ(empty.rfind("DEF \"\" Viewpoint{\n", 0), 0u);
    EXPECT_TRUE(empty.ends_with("\ndescription \"\"\n}"));
    const std::string odd = FlyAroundViewpointText("a \"b\"", camera);
    EXPECT_EQ(odd.rfind("DEF \"a \\\"b\\\"\" Viewpoint{\n", 0), 0u) << odd;
    EXPECT_TRUE(odd.ends_with("\ndescription \"a \\\"b\\\"\"\n}")) << odd;
}

TEST(ScriptTexts, CommandLinesStartWithInterpreterAndScript) {
    const ScriptPaths paths{"perl", "/opt/q/scripts/Tervalo.pl"};
    EXPECT_EQ(FlyAroundCommandLine(paths, "DEF A Viewpoint{"),
              "perl /opt/q/scripts/Tervalo.pl DEF A Viewpoint{");
    EXPECT_EQ(
        CalcRayHitCommandLine(paths, "Entry", "http://h/a.wrl", true),
        "perl /opt/q/scripts/Tervalo.pl -myViewpoint=Entry -myURL=http://h/a.wrl -myAniView=1");
    EXPECT_EQ(
        CalcRayHitCommandLine(paths, "", "http://h/a b.wrl", true),
        "perl /opt/q/scripts/Tervalo.pl -myViewpoint= \"-myURL=http://h/a b.wrl\" -myAniView=1");
    EXPECT_EQ(CalcRayHitCommandLine(paths, "my view", "u", false),
              "perl /opt/q/scripts/Tervalo.pl \"-myViewpoint=my view\" -myURL=u -myAniView=0");
    EXPECT_EQ(FlyAroundCommandLine({"/my tools/perl", "/s/T.pl"}, "x"),
              "\"/my tools/perl\" /s/T.pl x");
}

// A world whose bound viewpoint carries name as its description.
std::string ViewpointWorld(const std::string& name) {
    std::string quoted;
    for (char c : name) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return "Viewpoint { position 0 1.6 10 description \"" + quoted +
           "\" }\nShape { geometry Box { } }\n";
}

// Whether an injected command ran, here or in the current folder.
bool AnythingRan(const std::string& folder) {
    return !QDir(QString::fromStdString(folder)).entryList({"PWNED*"}).isEmpty() ||
           !QDir::current().entryList({"PWNED*"}).isEmpty();
}

class ScriptBridgeTest : public SceneViewTest {
  protected:
    void SetUp() override {
        SceneViewTest::SetUp();
        ASSERT_TRUE(StartView(Control::Headless));
        commands = std::make_unique<CSceneCommands>(*view);
        router.SetChain({view.get()});
    }
    void TearDown() override {
        commands.reset();
        SceneViewTest::TearDown();
    }

    // A stand-in interpreter (in a folder with a blank in its name) that
    // writes its arguments, NUL-terminated, to a file of its own.
    void UseStandIn() {
        QDir().mkpath(QString::fromStdString(dir.file("my tools")));
        QDir().mkpath(QString::fromStdString(dir.file("out")));
        const std::string out = dir.file("out");
        const std::string program = dir.write(
            "my tools/stand-in", "#!/bin/sh\ncd '" + out + "'\nfor a in \"$@\"; do " +
                                     "printf '%s\\0' \"$a\"; done > tmp-$$\nmv tmp-$$ args-$$\n");
        chmod(program.c_str(), 0755);
        SetSetting(kSettingScriptInterpreter, program);
        SetSetting(kSettingScriptsFolder, dir.file("my scripts"));
    }
    // Waits for count argument files and returns their contents.
    std::vector<std::vector<std::string>> Received(int count) const {
        const QDir out(QString::fromStdString(dir.file("out")));
        const auto files = [&] { return out.entryList({"args-*"}, QDir::Files); };
        qvtest::waitUntil([&] { return files().size() >= count; });
        std::vector<std::vector<std::string>> all;
        for (const QString& name : files()) {
            all.push_back(qvtest::readArguments(out.filePath(name).toStdString()));
            QFile::remove(out.filePath(name));
        }
        return all;
    }

    std::unique_ptr<CSceneCommands> commands;
    CCmdRouter router;
};

// What a script receives for a viewpoint of that name in a world of that
// file name: each name and address one argument, whatever it holds.
struct HostileCase {
    const char* name;
    const char* file;
};

TEST_F(ScriptBridgeTest, TheStartedInterpreterReceivesNamesAndAddressesAsText) {
    UseStandIn();
    const std::vector<HostileCase> cases = {
        {"Entry", "plain.wrl"},
        {"", "empty name.wrl"},
        {"x -myURL=spoofed -myAniView=1", "x -myAniView=1.wrl"},
        {"my view  point", "with  blanks.wrl"},
        {"say \"hi\" \\\"there", "quote\"d.wrl"},
        {"tab\there\t", "tab\tin name.wrl"},
        {"ends in a backslash\\", "back\\slash \\.wrl"},
        {"two \\\\\"x", "a\\\\\"b.wrl"},
        {"a;touch PWNED", "semi;touch PWNED2;.wrl"},
        {"$(touch PWNED3) `touch PWNED4`", "$(touch PWNED5).wrl"},
        {"two\nlines", "line\nfeed.wrl"},
        {"  around  ", " around .wrl"},
    };
    const std::string script = dir.file("my scripts") + "/Tervalo.pl";
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(LoadWorld(c.file, ViewpointWorld(c.name)));
        ASSERT_EQ(Ctl().GetViewpointName(), c.name);
        const std::string url = Ctl().GetUrl();
        g_savedViewpoint = SavedViewpoint{};
        EXPECT_TRUE(router.Execute(ID_FLY_AROUND));
        EXPECT_FLOAT_EQ(g_savedViewpoint.posY, 1.6f);  // the camera was read
        EXPECT_FLOAT_EQ(g_savedViewpoint.posZ, 10.0f);
        EXPECT_TRUE(router.Execute(ID_CALC_RAY_HIT));

        const SavedViewpoint& v = g_savedViewpoint;
        const auto f = FormatScriptValue;
        const std::vector<std::string> fly = {script,
                                              "DEF",
                                              c.name,
                                              "Viewpoint{\nposition",
                                              f(v.posX),
                                              f(v.posY),
                                              f(v.posZ) + "\norientation",
                                              f(v.axisX),
                                              f(v.axisY),
                                              f(v.axisZ),
                                              f(v.angle) + "\ndescription",
                                              std::string(c.name) + "\n}"};
        const std::vector<std::string> ray = {script, std::string("-myViewpoint=") + c.name,
                                              "-myURL=" + url, "-myAniView=0"};
        auto received = Received(2);
        ASSERT_EQ(received.size(), 2u);
        if (received[0].size() > 1 && received[0][1] != "DEF") {
            std::swap(received[0], received[1]);
        }
        EXPECT_EQ(received[0], fly);
        EXPECT_EQ(received[1], ray);
    }
    EXPECT_FALSE(AnythingRan(dir.path()));
    for (const std::string& text : frame.statusTexts) {
        EXPECT_EQ(text.find("too long"), std::string::npos) << text;
    }
}

TEST_F(ScriptBridgeTest, AValueTooLongForOneArgumentIsCutWithAWarning) {
    UseStandIn();
    // 2-byte characters across the cut: it falls between two of them.
    std::string name(kMaxScriptValueBytes - 1, 'n');
    for (int i = 0; i < 40000; ++i) {
        name += "\xc3\xa9";
    }
    ASSERT_TRUE(LoadWorld("long.wrl", ViewpointWorld(name)));
    ASSERT_EQ(Ctl().GetViewpointName(), name);
    EXPECT_TRUE(router.Execute(ID_CALC_RAY_HIT));
    EXPECT_TRUE(router.Execute(ID_FLY_AROUND));
    auto received = Received(2);
    ASSERT_EQ(received.size(), 2u);
    if (received[0].size() > 1 && received[0][1] != "DEF") {
        std::swap(received[0], received[1]);
    }
    const std::string cut = name.substr(0, kMaxScriptValueBytes - 1);
    ASSERT_EQ(received[0].size(), 12u);
    EXPECT_EQ(received[0][2], cut);
    EXPECT_EQ(received[0][11], cut + "\n}");
    ASSERT_EQ(received[1].size(), 4u);
    EXPECT_EQ(received[1][1], "-myViewpoint=" + cut);
    EXPECT_EQ(received[1][2], "-myURL=" + Ctl().GetUrl());
    ASSERT_FALSE(frame.statusTexts.empty());
    EXPECT_EQ(frame.statusTexts.back(),
              "A value was too long for the script's command line: the script got its first "
              "131008 bytes.");
}

TEST(ScriptValues, FitAtACharacterBoundary) {
    bool cut = true;
    EXPECT_EQ(FitScriptValue("short", &cut), "short");
    EXPECT_FALSE(cut);
    const std::string exact(kMaxScriptValueBytes, 'x');
    EXPECT_EQ(FitScriptValue(exact, &cut), exact);
    EXPECT_FALSE(cut);
    EXPECT_EQ(FitScriptValue(exact + "y", &cut), exact);
    EXPECT_TRUE(cut);
    // A three-byte character that would be split is left out whole.
    const std::string head(kMaxScriptValueBytes - 1, 'x');
    EXPECT_EQ(FitScriptValue(head + "\xe2\x82\xac", &cut), head);
    EXPECT_TRUE(cut);
}

TEST_F(ScriptBridgeTest, AMissingInterpreterPassesSilently) {
    SetSetting(kSettingScriptInterpreter, dir.file("no-such-perl"));
    ASSERT_TRUE(LoadWorld("a.wrl", ViewpointWorld("Entry")));
    EXPECT_TRUE(router.Execute(ID_FLY_AROUND));
    EXPECT_TRUE(router.Execute(ID_CALC_RAY_HIT));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptBridgeTest, TheBundledScriptWritesAFlyAroundWorldAndLogsRayHits) {
    if (FindProgram("perl").empty()) {
        GTEST_SKIP() << "no perl";
    }
    ASSERT_TRUE(QFile::exists(QString::fromStdString(TervaloScript().script)));
    const std::string data = std::string(std::getenv("XDG_DATA_HOME")) + "/Quorvane";
    const std::string world = data + "/flyaround-Entry.wrl";
    const std::string log = data + "/rayhit.log";
    QFile::remove(QString::fromStdString(world));
    QFile::remove(QString::fromStdString(log));

    ASSERT_TRUE(LoadWorld("entry.wrl", ViewpointWorld("Entry")));
    router.Execute(ID_FLY_AROUND);
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(QString::fromStdString(world)); }));
    const std::string text = qvtest::readFile(world);
    EXPECT_NE(text.find("position 0.000000 1.600000 10.000000"), std::string::npos);
    EXPECT_NE(text.find("TimeSensor"), std::string::npos);
    EXPECT_NE(text.find("ROUTE TervaloPath.value_changed TO FlyAround_Entry.set_position"),
              std::string::npos);

    router.Execute(ID_CALC_RAY_HIT);
    const std::string entryUrl = Ctl().GetUrl();
    ASSERT_TRUE(LoadWorld("odd.wrl", ViewpointWorld("a $(touch PWNED)\tb\nc")));
    router.Execute(ID_CALC_RAY_HIT);
    const auto lines = [&] {
        return QString::fromStdString(qvtest::readFile(log)).split('\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(qvtest::waitUntil([&] { return lines().size() == 2; }));
    const QStringList first = lines()[0].split('\t');
    const QStringList second = lines()[1].split('\t');
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(first[1], "viewpoint=Entry");
    EXPECT_EQ(first[2].toStdString(), "url=" + entryUrl);
    EXPECT_EQ(first[3], "tour=0");
    EXPECT_EQ(second[1], "viewpoint=a $(touch PWNED)\\tb\\nc");
    EXPECT_FALSE(AnythingRan(dir.path()));

    // The fly-around world loads, with its orbiting viewpoint bound.
    ASSERT_TRUE(LoadFile(world));
    EXPECT_EQ(Ctl().GetViewpointName(), "Fly around Entry");
}

}  // namespace
}  // namespace scenetest
