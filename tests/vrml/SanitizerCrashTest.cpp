// Input that crashes the engine when it reaches it unchanged: the pre-pass
// must refuse it with a reason or make it harmless. Each world is generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "support/EngineParse.h"
#include "vrml/Engine.h"
#include "vrml/text/Sanitizer.h"

namespace {

const std::string kV2 = "#VRML V2.0 utf8\n";
const std::string kBox = "Shape { geometry Box {} }\n";

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

class SanitizeCrash : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { vrml::initEngine(); }

    static void expectRefused(const std::string& input, const std::string& reason,
                              const vrml::SanitizeOptions& options = {}) {
        const vrml::SanitizeResult r = vrml::sanitizeVrml(input, options);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
    }

    // The pass keeps the world, warns as given, and the engine reads and
    // traverses what it gives.
    static void expectHarmless(const std::string& input, const std::string& warning) {
        const vrml::SanitizeResult r = vrml::sanitizeVrml(input);
        ASSERT_TRUE(r.ok) << r.error;
        const bool warned = std::any_of(r.warnings.begin(), r.warnings.end(), [&](const auto& w) {
            return w.find(warning) != std::string::npos;
        });
        EXPECT_TRUE(warned) << (r.warnings.empty() ? "no warning" : r.warnings[0]);
        const qvtest::EngineParse parsed = qvtest::parseWithEngine(r.text, r.version);
        EXPECT_TRUE(parsed.scene) << parsed.firstError;
    }
};

TEST_F(SanitizeCrash, RefusesNestingDeeperThanTheLimit) {
    const int levels = 3000;  // two nestings each
    expectRefused(kV2 + repeat("Group { children [ ", levels) + repeat("] }", levels),
                  "world nests deeper than 4000 levels");
    expectRefused(kV2 + std::string(100000, '['), "world nests deeper than 4000 levels");
    vrml::SanitizeOptions shallow;
    shallow.maxDepth = 10;
    expectRefused(kV2 + repeat("Group { children [ ", 6) + repeat("] }", 6), "deeper than 10",
                  shallow);
}

TEST_F(SanitizeCrash, KeepsNestingWithinTheLimit) {
    const int levels = 1900;
    const vrml::SanitizeResult r = vrml::sanitizeVrml(kV2 + repeat("Group { children [ ", levels) +
                                                      kBox + repeat("] }", levels));
    ASSERT_TRUE(r.ok) << r.error;
    const qvtest::EngineParse parsed = qvtest::parseWithEngine(r.text, r.version);
    EXPECT_TRUE(parsed.scene);
    EXPECT_FALSE(parsed.emptyBox);
}

TEST_F(SanitizeCrash, RefusesOverlongTokens) {
    expectRefused(kV2 + kBox + "WorldInfo { title \"" + std::string(100 * 1024, 'a'),
                  "unterminated string longer than 65536 bytes");
    expectRefused(kV2 + "DEF " + std::string(100 * 1024, 'a') + " Group {}\n",
                  "line 2: name longer than 65000 bytes");
    expectRefused(kV2 + "Transform { translation 1 1 " + std::string(20000, '1') + " }\n",
                  "number longer than 256 bytes");
    vrml::SanitizeOptions generous;
    generous.maxTokenBytes = 1024 * 1024;
    expectRefused(kV2 + "DEF " + std::string(65506, 'a') + " Group {}\n", "name longer than 65000",
                  generous);
}

TEST_F(SanitizeCrash, BlanksANodeThatUsesItself) {
    expectHarmless(kV2 + "DEF A Transform { children USE A }\n",
                   "line 2: A USEs itself inside its own DEF; USE skipped");
    expectHarmless(
        kV2 + "DEF A Transform { children [ Group { children [ " + kBox + " USE A ] } ] }\n",
        "A USEs itself");
    expectHarmless(kV2 +
                       "PROTO P [ field MFNode k [ ] ] { Group { children IS k } }\n"
                       "DEF A P { k USE A }\n",
                   "A USEs itself");
}

TEST_F(SanitizeCrash, KeepsAUseOfAClosedNode) {
    const vrml::SanitizeResult r = vrml::sanitizeVrml(kV2 + "DEF A Transform { children " + kBox +
                                                      "}\nDEF B Group { children USE A }\n");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.warnings.empty());
}

TEST_F(SanitizeCrash, BlanksARecursiveProtoInstance) {
    expectHarmless(kV2 + "PROTO R [ ] { Group { children R { } } }\nR { }\n",
                   "PROTO R instantiates itself; instance skipped");
    expectHarmless(kV2 + "PROTO R [ ] { PROTO S [ ] { Group { children R { } } } S { } }\nR { }\n",
                   "PROTO R instantiates itself");
}

TEST_F(SanitizeCrash, BlanksANodeOfTheWrongClass) {
    expectHarmless(kV2 + "Shape { geometry Text { string \"a\" fontStyle Color { } } }\n",
                   "line 2: Color node not allowed in field fontStyle; skipped");
    expectHarmless(
        kV2 + "DEF C Color { }\nShape { geometry Text { string \"a\" fontStyle USE C } }\n",
        "USE C: VRMLColor node not allowed in field fontStyle");
    expectHarmless(kV2 + "Shape { appearance Appearance { material Box { } } geometry Box { } }\n",
                   "Box node not allowed in field material");
    expectHarmless(kV2 +
                       "PROTO T [ field SFNode fs NULL ] "
                       "{ Shape { geometry Text { string \"a\" fontStyle IS fs } } }\n"
                       "T { fs Color { } }\n",
                   "Color node not allowed in field fs");
}

TEST_F(SanitizeCrash, AcceptsAProtoInstanceOfTheRightClass) {
    const vrml::SanitizeResult r =
        vrml::sanitizeVrml(kV2 +
                           "PROTO F [ ] { FontStyle { size 2 } }\n"
                           "Shape { geometry Text { string \"a\" fontStyle F { } } }\n");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
}

// Random bytes and random VRML words: a reason or a text the engine reads
// and traverses, never a crash or a hang.
TEST_F(SanitizeCrash, SurvivesRandomInput) {
    const std::vector<std::string> words = {
        "{",
        "}",
        "[",
        "]",
        "DEF",
        "USE",
        "A",
        "B",
        "Group",
        "Transform",
        "children",
        "Shape",
        "geometry",
        "Box",
        "Text",
        "fontStyle",
        "Color",
        "PROTO",
        "EXTERNPROTO",
        "IS",
        "field",
        "SFNode",
        "MFNode",
        "SFFloat",
        "eventIn",
        "ROUTE",
        "A.children",
        "TO",
        "B.set_children",
        "Script",
        "url",
        "\"x\"",
        "1",
        "-2.5",
        "NULL",
        "Foo",
        "#c\n",
        ",",
        "\n",
        "\"",
    };
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        std::string input = kV2;
        if (round % 4 == 0) {
            std::uniform_int_distribution<int> byte(0, 255);
            for (int i = 0; i < 2000; ++i) {
                input += static_cast<char>(byte(random));
            }
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
            for (int i = 0; i < 300; ++i) {
                input += words[pick(random)] + " ";
            }
        }
        const vrml::SanitizeResult r = vrml::sanitizeVrml(input);
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        qvtest::parseWithEngine(r.text, r.version);
    }
}

}  // namespace
