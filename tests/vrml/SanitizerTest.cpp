// The pre-pass on small worlds: what it refuses, what it blanks, and that the
// engine then reads what it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/EngineParse.h"
#include "vrml/Engine.h"
#include "vrml/text/Sanitizer.h"

namespace {

const std::string kV2 = "#VRML V2.0 utf8\n";
const std::string kV1 = "#VRML V1.0 ascii\n";
const std::string kBox = "Shape { geometry Box {} }\n";

struct Case {
    const char* name;
    std::string input;
    bool ok;
    std::string expect;  // part of the refusal, or of some warning; empty: no warning at all
    bool box = false;    // the engine's scene must have a non-empty bounding box
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

bool hasWarning(const vrml::SanitizeResult& r, const std::string& part) {
    return std::any_of(r.warnings.begin(), r.warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

class SanitizeCase : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() { vrml::initEngine(); }
};

TEST_P(SanitizeCase, GivesTheExpectedOutcome) {
    const Case& c = GetParam();
    const vrml::SanitizeResult r = vrml::sanitizeVrml(c.input);
    ASSERT_EQ(r.ok, c.ok) << r.error;
    if (!c.ok) {
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
        EXPECT_TRUE(r.text.empty());
        return;
    }
    if (c.expect.empty()) {
        EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    } else {
        EXPECT_TRUE(hasWarning(r, c.expect)) << (r.warnings.empty() ? "no warning" : r.warnings[0]);
    }
    EXPECT_EQ(std::count(r.text.begin(), r.text.end(), '\n'),
              std::count(c.input.begin(), c.input.end(), '\n'))
        << "line numbers must stay";
    const qvtest::EngineParse parsed = qvtest::parseWithEngine(r.text, r.version);
    ASSERT_TRUE(parsed.scene) << parsed.firstError << "\n" << r.text;
    if (c.box) {
        EXPECT_FALSE(parsed.emptyBox) << r.text;
    }
}

const Case kHeaders[] = {
    {"Plain", kV2 + kBox, true, "", true},
    {"ExtraBlanks", "#VRML    V2.0\tutf8\n" + kBox, true, "", true},
    {"ByteOrderMark", "\xEF\xBB\xBF" + kV2 + kBox, true, "", true},
    {"CrLf", "#VRML V2.0 utf8\r\nShape {\r\n geometry Box {}\r\n}\r\n", true, "", true},
    {"CommentAfterHeader", "#VRML V2.0 utf8 made by hand\n" + kBox, true, "", true},
    {"Vrml1", kV1 + "Separator { Cube {} }\n", true, "", true},
    {"NoHeader", kBox, false, "not a VRML file"},
    {"Empty", "", false, "not a VRML file"},
    {"X3dClassic", "#X3D V3.0 utf8\n" + kBox, false, "X3D"},
    {"X3dXml", "<?xml version=\"1.0\"?>\n<X3D/>\n", false, "X3D"},
    {"NoVersionLetter", "#VRML 2.0 utf8\n" + kBox, false, "unsupported VRML header"},
    {"NoEncoding", "#VRML V2.0\n" + kBox, false, "unsupported VRML header"},
    {"NoBlanks", "#VRMLV2.0utf8\n" + kBox, false, "unsupported VRML header"},
};
INSTANTIATE_TEST_SUITE_P(Header, SanitizeCase, ::testing::ValuesIn(kHeaders),
                         [](const auto& info) { return std::string(info.param.name); });

const Case kUnknown[] = {
    {"NodeWithBody", kV2 + "Foo { a 1 b [ 1 2 ] c Bar { } }\n" + kBox, true,
     "line 2: unknown node type Foo skipped", true},
    {"NodeInChildren", kV2 + "Group { children [ Foo {} " + kBox + "] }", true,
     "unknown node type Foo", true},
    {"NodeInSFNodeField", kV2 + "Shape { geometry Foo { } }\n" + kBox, true,
     "unknown node type Foo", true},
    {"DefOfUnknownAndItsUse", kV2 + "DEF F Foo {}\nGroup { children USE F }\n" + kBox, true,
     "line 3: USE F of a skipped node skipped", true},
    {"FieldOneValue", kV2 + "Transform { foo 1 2 3 children " + kBox + "}", true,
     "unknown field foo of Transform skipped", true},
    {"FieldList", kV2 + "Transform { foo [ 1, 2, 3 ] children " + kBox + "}", true, "foo", true},
    {"FieldNode", kV2 + "Transform { foo Group { children Foo {} } children " + kBox + "}", true,
     "foo", true},
    {"FieldStrings", kV2 + "WorldInfo { foo \"a\" \"b\" title \"t\" }\n", true, "foo", false},
    {"FieldOnMultipleLines", kV2 + "Transform { foo [\n1\n2\n] }\n", true, "line 2: unknown field",
     false},
    {"X3dNodeInVrml97", kV2 + "Transform { children [ BooleanFilter {} " + kBox + "] }\n", true,
     "BooleanFilter", true},
    {"Vrml97NodeInVrml1", kV1 + "Separator { Shape { geometry Box {} } Cube {} }\n", true,
     "unknown node type Shape", true},
    {"Vrml1SelfDescribedNode", kV1 + "Separator { Foo { fields [ SFFloat a ] a 1 } Cube {} }\n",
     true, "", true},
    {"Vrml1EnumValues",
     kV1 + "Separator { Cylinder { parts (SIDES | TOP) } DrawStyle { style LINES } Cube {} }\n",
     true, "", true},
    {"UndefinedUse", kV2 + "Group { children USE Nowhere }\n" + kBox, true,
     "USE of unknown name Nowhere skipped", true},
    {"ExtensionHeavyNodes",
     kV2 + "NavigationInfo { type \"EXAMINE\" headlightX TRUE }\nFoo {}\n" + kBox, true,
     "unknown field headlightX", true},
};
INSTANTIATE_TEST_SUITE_P(Unknown, SanitizeCase, ::testing::ValuesIn(kUnknown),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kSensorAndTarget =
    "DEF T TimeSensor {}\nDEF P PositionInterpolator {}\nDEF X Transform { children " + kBox +
    "}\n";
const Case kRoutes[] = {
    {"Valid",
     kV2 + kSensorAndTarget +
         "ROUTE T.fraction_changed TO P.set_fraction\nROUTE P.value_changed TO X.set_translation\n",
     true, "", true},
    {"ExposedFieldNames", kV2 + kSensorAndTarget + "ROUTE P.value_changed TO X.translation\n", true,
     "", true},
    {"UnknownFieldOfSource", kV2 + kSensorAndTarget + "ROUTE T.sparkle TO X.set_translation\n",
     true, "line 6: ROUTE names unknown field T.sparkle", true},
    {"UnknownFieldOfTarget", kV2 + kSensorAndTarget + "ROUTE P.value_changed TO X.set_wobble\n",
     true, "X.set_wobble", true},
    {"UndefinedNode", kV2 + kSensorAndTarget + "ROUTE Q.value_changed TO X.translation\n", true,
     "unknown node Q", true},
    {"RemovedNode", kV2 + "DEF F Foo {}\n" + kSensorAndTarget + "ROUTE F.out TO X.translation\n",
     true, "skipped node F", true},
    {"BeforeTheDefs", kV2 + "ROUTE P.value_changed TO X.set_translation\n" + kSensorAndTarget, true,
     "", true},
    {"ScriptDeclaredFields",
     kV2 + "DEF S Script { eventIn SFTime t eventOut SFVec3f v url \"x.js\" }\n" +
         kSensorAndTarget + "ROUTE T.cycleTime TO S.t\nROUTE S.v TO X.translation\n",
     true, "", true},
    {"ScriptUndeclaredField",
     kV2 + "DEF S Script { eventIn SFTime t }\n" + kSensorAndTarget +
         "ROUTE S.w TO X.translation\n",
     true, "S.w", true},
};
INSTANTIATE_TEST_SUITE_P(Route, SanitizeCase, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

const Case kProtos[] = {
    {"InstanceAndFields",
     kV2 + "PROTO B [ field SFVec3f s 1 1 1 ] { Shape { geometry Box { size IS s } } }\nB { s 2 2 "
           "2 }\n",
     true, "", true},
    {"UnknownInterfaceField", kV2 + "PROTO B [ ] { Group {} }\nB { nope 1 }\n", true,
     "unknown field nope of B", false},
    {"IsToUnknownInterfaceField",
     kV2 + "PROTO B [ field SFVec3f s 1 1 1 ] { Shape { geometry Box { size IS t } } }\nB {}\n",
     true, "IS names unknown field t of PROTO B", true},
    {"IsOutsideProto", kV2 + "Shape { geometry Box { size IS s } }\n", true, "IS outside a PROTO",
     true},
    {"IsNextToComma",
     kV2 + "PROTO B [ field SFVec3f s 1 1 1 ] { Shape { geometry Box { size,IS,s } } }\nB {}\n",
     true, "", true},
    {"IsNextToComment",
     kV2 + "PROTO B [ field SFVec3f s 1 1 1 ] { Shape { geometry Box { size IS#c\ns } } }\nB {}\n",
     true, "", true},
    {"EventIsByEventName",
     kV2 + "PROTO M [ eventIn SFVec3f go ] { Transform { set_translation IS go } }\nM {}\n", true,
     "", false},
    {"OwnDefScope",
     kV2 + "DEF A Group {}\nPROTO B [ ] { Group { children USE A } }\nB {}\nGroup { children USE A "
           "}\n",
     true, "line 3: USE of unknown name A skipped", false},
    {"UnknownNodeInBody", kV2 + "PROTO B [ ] { Group { children Foo {} } }\nB {}\n", true,
     "unknown node type Foo", false},
    {"UnknownFieldType", kV2 + "PROTO B [ field SFMatrix4f m 1 ] { Group {} }\nB {}\n", true,
     "unknown field type SFMatrix4f", false},
    {"SecondDeclarationWins",
     kV2 + "PROTO B [ field SFFloat a 1 ] { Group {} }\nB { a 2 }\n"
           "PROTO B [ field SFVec3f s 1 1 1 ] { Shape { geometry Box { size IS s } } }\nB { s 3 3 "
           "3 }\n",
     true, "line 2: PROTO B declared again on line 4; the earlier one renamed B_1", true},
    {"UnusedEarlierDeclarationDropped",
     kV2 + "PROTO B [ field SFFloat a 1 ] { Group {} }\n"
           "PROTO B [ field SFVec3f s 1 1 1 ] { Shape { geometry Box { size IS s } } }\nB { s 3 3 "
           "3 }\n",
     true, "the earlier one skipped", true},
    {"ExternProtoOfOwnProto",
     kV2 + "PROTO B [ ] { Group {} }\nEXTERNPROTO B [ ] \"this.wrl#B\"\nB {}\n", true,
     "line 3: EXTERNPROTO B skipped: a PROTO of this file declares it", false},
    {"ExternProtoWithoutUrl", kV2 + "EXTERNPROTO E [ field SFBool b ] [ ]\nE { b TRUE }\n" + kBox,
     true, "unknown node type E", true},
};
INSTANTIATE_TEST_SUITE_P(Proto, SanitizeCase, ::testing::ValuesIn(kProtos),
                         [](const auto& info) { return std::string(info.param.name); });

const Case kStructure[] = {
    {"StrayCloseBrace", kV2 + "Group {}\n}\n" + kBox, true, "line 3: stray '}' skipped", true},
    {"StrayCloseBracket", kV2 + "Group {}\n]\n" + kBox, true, "stray ']'", true},
    {"StrayBracketInBody", kV2 + "Shape { ] geometry Box {} }\n", true, "stray ']'", true},
    {"MissingBracketBeforeBrace", kV2 + "Group { children [ Group {} }\n" + kBox, true,
     "missing ']' added", true},
    {"NulBytes", kV2 + "Group {}" + std::string("\0\0", 2) + kBox, true, "NUL bytes blanked", true},
    {"TruncatedInNode", kV2 + "Group { children [ Shape { geometry Box {", false,
     "the world ends early"},
    {"TruncatedInUnknownNode", kV2 + kBox + "Foo { a [ 1 2", false, "the world ends early"},
    {"TruncatedInString", kV2 + "WorldInfo { title \"abc", false, "ends inside a string"},
    {"ScriptWithLongUrl",
     kV2 + "Script { url \"javascript:" + std::string(200000, 'x') + "\" }\n" + kBox, true, "",
     true},
    {"ScriptWithNodeField",
     kV2 + "DEF G Group {}\nScript { field SFNode n USE G field MFNode m [ Foo {} ] }\n", true,
     "unknown node type Foo", false},
};
INSTANTIATE_TEST_SUITE_P(Structure, SanitizeCase, ::testing::ValuesIn(kStructure),
                         [](const auto& info) { return std::string(info.param.name); });

// The url strings of every EXTERNPROTO that stays, with all alternatives.
TEST(SanitizeExternProto, ReportsUrlsInFileOrder) {
    vrml::initEngine();
    const vrml::SanitizeResult r =
        vrml::sanitizeVrml(kV2 +
                           "EXTERNPROTO A [ field SFBool b ] [ \"a.wrl#A\" \"http://h/a.wrl#A\" ]\n"
                           "PROTO P [ ] { EXTERNPROTO C [ ] \"c\\\"q.wrl\" Group {} }\n"
                           "EXTERNPROTO B [ ] \"b.wrl\"\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<std::string> want = {"a.wrl#A", "http://h/a.wrl#A", "c\"q.wrl", "b.wrl"};
    EXPECT_EQ(r.externProtoUrls, want);
}

TEST(SanitizeOutput, BlanksKeepEveryLineInPlace) {
    vrml::initEngine();
    const std::string input = kV2 + "Foo {\n a 1\n}\nTransform { bar [\n1\n] }\n";
    const vrml::SanitizeResult r = vrml::sanitizeVrml(input);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, kV2 + "     \n    \n \nTransform {      \n \n  }\n");
    const std::vector<std::string> want = {"line 2: unknown node type Foo skipped",
                                           "line 5: unknown field bar of Transform skipped"};
    EXPECT_EQ(r.warnings, want);
}

TEST(SanitizeOutput, CountsWarningsBeyondTheLimit) {
    vrml::initEngine();
    std::string input = kV2;
    for (int i = 0; i < 10; ++i) {
        input += "Foo {}\n";
    }
    vrml::SanitizeOptions options;
    options.maxWarnings = 3;
    const vrml::SanitizeResult r = vrml::sanitizeVrml(input, options);
    ASSERT_EQ(r.warnings.size(), 4u);
    EXPECT_EQ(r.warnings.back(), "7 more warnings");
}

}  // namespace
