// The field types of scripts: every VRML97 type goes into a script and comes
// out unchanged, and the objects' constructors, properties and methods
// compute what they should.
#include <Inventor/VRMLnodes/SoVRMLText.h>
#include <Inventor/fields/SoField.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"

namespace {

class ScriptTypesTest : public qvtest::ScriptFixture {};

struct TypeCase {
    const char* type;
    const char* value;
};

const std::vector<TypeCase> kTypes = {
    {"SFBool", "TRUE"},
    {"SFInt32", "-42"},
    {"SFFloat", "2.5"},
    {"SFTime", "1234567.25"},
    {"SFString", "\"tea \\\"time\\\"\""},
    {"SFVec2f", "1 -2"},
    {"SFVec3f", "1 2 3"},
    {"SFColor", "0.25 0.5 1"},
    {"SFRotation", "0 1 0 1.5"},
    {"SFImage", "2 1 3 0xFF0000 0x00FF00"},
    {"SFNode", "USE Target"},
    {"MFInt32", "[1, 2, -3]"},
    {"MFFloat", "[0.5, 1.5]"},
    {"MFTime", "[1, 2]"},
    {"MFString", "[\"a\", \"b c\"]"},
    {"MFVec2f", "[1 2, 3 4]"},
    {"MFVec3f", "[1 2 3, 4 5 6]"},
    {"MFColor", "[1 0 0, 0 1 0]"},
    {"MFRotation", "[1 0 0 0.5, 0 0 1 2]"},
    {"MFNode", "[USE Target, USE Target]"},
};

TEST_F(ScriptTypesTest, EveryTypeGoesThroughAScriptUnchanged) {
    std::string script = "DEF Target Transform {}\nDEF S Script {\n";
    std::string copies;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const std::string n = std::to_string(i);
        script += std::string("  field ") + kTypes[i].type + " in" + n + " " + kTypes[i].value +
                  "\n  eventOut " + kTypes[i].type + " out" + n + "\n";
        copies += "out" + n + " = in" + n + "; ";
    }
    script += "  url \"javascript: function initialize() { " + copies + "}\"\n}\n";
    ASSERT_TRUE(load(world("types.wrl", script)));
    SoNode* s = node("S");
    ASSERT_NE(s, nullptr);
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const std::string n = std::to_string(i);
        SoField* in = s->getField(SbName(("in" + n).c_str()));
        SoField* out = s->getField(SbName(("out" + n).c_str()));
        ASSERT_TRUE(in != nullptr && out != nullptr) << kTypes[i].type;
        SbString a, b;
        in->get(a);
        out->get(b);
        EXPECT_EQ(std::string(b.getString()), std::string(a.getString())) << kTypes[i].type;
    }
    for (const auto& e : events) {
        EXPECT_NE(e.kind, vrml::BrowserEvent::Kind::Warning) << e.text;
    }
}

struct Expression {
    const char* code;
    const char* result;
};

const std::vector<Expression> kExpressions = {
    // vectors
    {"new SFVec3f(1, 2, 3).add(new SFVec3f(1, 1, 1))", "2 3 4"},
    {"new SFVec3f(1, 0, 0).cross(new SFVec3f(0, 1, 0))", "0 0 1"},
    {"new SFVec3f(1, 2, 3).dot(new SFVec3f(4, 5, 6))", "32"},
    {"new SFVec3f(3, 4, 0).length()", "5"},
    {"new SFVec3f(0, 3, 4).normalize()", "0 0.6 0.8"},
    {"new SFVec3f(1, -2, 3).negate().multiply(2).divide(4)", "-0.5 1 -1.5"},
    {"new SFVec3f(5, 5, 5).subtract(new SFVec3f(1, 2, 3))", "4 3 2"},
    {"new SFVec3f(7, 8, 9)[1] + new SFVec3f(7, 8, 9).z", "17"},
    {"new SFVec2f(3, 4).length() + new SFVec2f(1, 2).dot(new SFVec2f(3, 4))", "16"},
    {"new SFVec2f(2, 4).add(new SFVec2f(1, 1)).divide(3)", "1 1.666667"},
    // colours
    {"new SFColor(1, 0, 0).getHSV().join(' ')", "0 1 1"},
    {"(function(){ var c = new SFColor(); c.setHSV(120, 1, 0.5); return c; })()", "0 0.5 0"},
    {"new SFColor(0.1, 0.2, 0.3)[2] + new SFColor(0.1, 0.2, 0.3).r", "0.4"},
    // rotations
    {"new SFRotation(0, 1, 0, Math.PI / 2).multVec(new SFVec3f(1, 0, 0))", "0 0 -1"},
    {"new SFRotation(0, 0, 1, 1).inverse()", "0 0 1 -1"},
    {"new SFRotation(0, 0, 1, 0.5).multiply(new SFRotation(0, 0, 1, 1))", "0 0 1 1.5"},
    {"new SFRotation(0, 0, 1, 0).slerp(new SFRotation(0, 0, 1, 2), 0.5)", "0 0 1 1"},
    {"new SFRotation(new SFVec3f(1, 0, 0), new SFVec3f(0, 1, 0))", "0 0 1 1.570796"},
    {"new SFRotation(new SFVec3f(0, 2, 0), 3).getAxis()", "0 2 0"},
    {"new SFRotation()[2]", "1"},
    // images and lists
    {"(function(){ var i = new SFImage(2, 1, 1, new MFInt32(7, 9)); return i.x + i.y + i.comp + "
     "i.array[1]; })()",
     "13"},
    {"new MFFloat(1, 2, 3).length", "3"},
    {"(function(){ var m = new MFVec3f(new SFVec3f(1, 2, 3)); m[1] = new SFVec3f(); return "
     "m.length + ' ' + m[0].y; })()",
     "2 2"},
    {"new MFString('a', 'b')", "[a, b]"},
    {"new MFInt32(1.9, -2.5)", "[1, -2]"},
    {"new MFNode(new SFNode('Box {}')).length", "1"},
    {"new SFNode('DEF Named Sphere { radius 2 }').radius", "2"},
    // matrices
    {"new VrmlMatrix(1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1).inverse()[3].map(Math.round).join(' ')",
     "-5 -6 -7 1"},
    {"new VrmlMatrix(1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1).multVecMatrix(new SFVec3f(1, 1, 1))",
     "6 7 8"},
    // what a script of a world may not reach
    {"[typeof Duktape, typeof require, typeof performance].join(' ')",
     "undefined undefined undefined"},
    {"typeof Browser.getName() + ' ' + (Browser.getVersion().length > 0)", "string true"},
    {"TRUE === true && FALSE === false", "true"},
};

TEST_F(ScriptTypesTest, TheObjectsComputeWhatTheyShould) {
    std::string values;
    for (const Expression& e : kExpressions) {
        values += std::string(values.empty() ? "" : ", ") + "String(" + e.code + ")";
    }
    ASSERT_TRUE(load(world("methods.wrl", R"(
Shape { geometry DEF Out Text {} }
DEF S Script {
  eventOut MFString results
  url "javascript: function initialize() { results = new MFString()" +
                                              values + R"(); }"
}
ROUTE S.results TO Out.set_string
)")));
    auto* text = node<SoVRMLText>("Out");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->string.getNum(), static_cast<int>(kExpressions.size()));
    for (std::size_t i = 0; i < kExpressions.size(); ++i) {
        EXPECT_EQ(std::string(text->string[static_cast<int>(i)].getString()),
                  kExpressions[i].result)
            << kExpressions[i].code;
    }
}

}  // namespace
