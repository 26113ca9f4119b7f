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

// Each USE and each PROTO instance counts again: the engine copies a PROTO's
// body for each instance and walks a node again for each USE.
TEST_F(SanitizeCrash, RefusesWorldsThatExpandPastTheLimits) {
    std::string deepProtos;
    for (int i = 0; i < 12; ++i) {
        const std::string inner = i == 0 ? kBox : "P" + std::to_string(i - 1) + " { }";
        deepProtos += "PROTO P" + std::to_string(i) + " [ ] { " +
                      repeat("Transform { children ", 1500) + inner + repeat(" }", 1500) + " }\n";
    }
    expectRefused(kV2 + deepProtos + "P11 { }\n",
                  "line 5: PROTO P2 nests deeper than 4000 levels once expanded");
    std::string doubled = "DEF A0 " + kBox;
    for (int i = 1; i <= 40; ++i) {
        const std::string prev = "A" + std::to_string(i - 1);
        doubled += "DEF A" + std::to_string(i) + " Group { children [ USE " + prev + " USE " +
                   prev + " ] }\n";
    }
    expectRefused(kV2 + doubled,
                  "world has more than 1000000 nodes once its USEs and PROTO instances are "
                  "expanded");
    std::string twice = "PROTO Q0 [ ] { " + kBox + " }\n";
    for (int i = 1; i <= 25; ++i) {
        const std::string prev = "Q" + std::to_string(i - 1);
        twice += "PROTO Q" + std::to_string(i) + " [ ] { Group { children [ " + prev + " { } " +
                 prev + " { } ] } }\n";
    }
    expectRefused(kV2 + twice + "Q25 { }\n",
                  "world's PROTO instances would have the engine copy more than 250000 nodes");
}

// Each world passes its limit set to exactly what it needs and is refused at
// one less.
TEST_F(SanitizeCrash, CountsExpansionToTheNode) {
    // Ten levels of Groups each holding the one below twice; each DEF is also
    // drawn where it stands: 6130 nodes in all.
    std::string doubled = "DEF A0 " + kBox;
    for (int i = 1; i <= 10; ++i) {
        const std::string prev = "A" + std::to_string(i - 1);
        doubled += "DEF A" + std::to_string(i) + " Group { children [ USE " + prev + " USE " +
                   prev + " ] }\n";
    }
    struct Exact {
        std::string world;
        int needs;
        void (*set)(vrml::SanitizeOptions&, int);
        const char* refusal;  // at one less
    };
    const Exact cases[] = {
        {doubled, 6130, [](vrml::SanitizeOptions& o, int n) { o.maxNodes = n; },
         "more than 6129 nodes"},
        // The body nests 4 levels below the instance, which stands 2 levels deep.
        {"PROTO P [ ] { Transform { children Transform { children " + kBox +
             " } } }\nGroup { children [ P { } ] }\n",
         7, [](vrml::SanitizeOptions& o, int n) { o.maxDepth = n; },
         "nests deeper than 6 levels once"},
        // A body of three nodes, copied for R where R is declared and for each
        // of two instances: nine copies.
        {"PROTO P [ ] { Group { children [ " + kBox +
             " ] } }\nPROTO R [ ] { Group { children [ P { } ] } }\n"
             "Group { children [ P { } P { } ] }\n",
         9, [](vrml::SanitizeOptions& o, int n) { o.maxProtoCopies = n; },
         "copy more than 8 nodes"},
    };
    for (const Exact& c : cases) {
        vrml::SanitizeOptions limits;
        c.set(limits, c.needs);
        EXPECT_TRUE(vrml::sanitizeVrml(kV2 + c.world, limits).ok) << c.refusal;
        c.set(limits, c.needs - 1);
        expectRefused(kV2 + c.world, c.refusal, limits);
    }
}

TEST_F(SanitizeCrash, EmptiesAProtoThatDeclaresOnlyProtos) {
    expectHarmless(kV2 + "PROTO A [ ] { PROTO B [ ] { } } A { } A { }\n",
                   "PROTO A declares no node, only PROTOs of its own; they were skipped");
    expectHarmless(kV2 + "PROTO A [ ] { PROTO B [ ] { " + kBox + "} } A { } A { }\n",
                   "PROTO A declares no node");
}

// The engine frees an earlier value while its DEF names still point at it.
TEST_F(SanitizeCrash, KeepsTheLastOfAFieldGivenTwice) {
    expectHarmless(
        kV2 + "Group { children [ DEF A Appearance { } ] children Shape { } children USE A }\n",
        "field children of Group given again; the earlier value skipped");
    expectHarmless(kV2 +
                       "PROTO P [ field SFFloat size 1 ] { Transform { children Shape { geometry "
                       "Cylinder { height IS size } } children TouchSensor { } } }\nP { }\n",
                   "field children of Transform given again");
    // A USE between the two values, and one after, of a name the earlier defined.
    const vrml::SanitizeResult r = vrml::sanitizeVrml(
        kV2 +
        "Collision { children [ DEF A Shape { geometry Box { } } ] proxy USE A "
        "children [ Shape { geometry Sphere { } } ] }\nTransform { children USE A }\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text.find("Box"), std::string::npos);
    EXPECT_EQ(r.text.find("USE"), std::string::npos);
    EXPECT_NE(r.text.find("Sphere"), std::string::npos);
    EXPECT_TRUE(qvtest::parseWithEngine(r.text, r.version).scene);
}

TEST_F(SanitizeCrash, GivesANonFiniteNumberItsFieldsDefault) {
    expectHarmless(kV2 + "Transform { translation 0 nan 0 children " + kBox + "}\n",
                   "line 2: translation of Transform is not a finite number; its default is used");
    expectHarmless(kV2 + "Shape { geometry Sphere { radius -Infinity } }\n",
                   "radius of Sphere is not a finite number");
    const vrml::SanitizeResult r = vrml::sanitizeVrml(
        kV2 +
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 INF 0, "
        "1 1 0 ] } coordIndex [ 0 1 2 ] } }\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text.find("INF"), std::string::npos);
    EXPECT_NE(r.text.find("coordIndex"), std::string::npos);
}

TEST_F(SanitizeCrash, TakesDollarSignsInNames) {
    const vrml::SanitizeResult r = vrml::sanitizeVrml(
        kV2 + "PROTO B$x [ field SFVec3f s$z 1 1 1 ] { Transform { scale IS s$z children " + kBox +
        "} }\nDEF a$ Transform { children B$x { s$z 2 2 2 } }\nDEF $t TimeSensor { }\n"
        "DEF p$i PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0 1 1 1 ] }\n"
        "ROUTE $t.fraction_changed TO p$i.set_fraction\nROUTE p$i.value_changed TO a$.translation\n"
        "Transform { children USE a$ }\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
    const qvtest::EngineParse parsed = qvtest::parseWithEngine(r.text, r.version);
    EXPECT_TRUE(parsed.scene) << parsed.firstError;
    EXPECT_FALSE(parsed.emptyBox);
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
