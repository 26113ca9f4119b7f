// The face sets' number lists that the pre-pass reads in place of the
// engine: the values the engine would read, bit for bit, from every kind of
// place a face set stands in; lists written otherwise left to the engine;
// and a list that would reach the wrong face set voids the parse.
#include <gtest/gtest.h>

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFInt32.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vrml/Engine.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/text/NumberLists.h"
#include "vrml/text/Sanitizer.h"

namespace {

const std::string kV2 = "#VRML V2.0 utf8\n";

// What one face set holds, as the engine keeps it.
struct FaceSetValues {
    std::vector<std::int32_t> coordIndex;
    std::vector<float> points;
    bool operator==(const FaceSetValues& o) const {
        return coordIndex == o.coordIndex && points.size() == o.points.size() &&
               std::memcmp(points.data(), o.points.data(), points.size() * sizeof(float)) == 0;
    }
};

std::vector<FaceSetValues> faceSetsOf(SoNode* root) {
    SoSearchAction search;
    search.setType(SoVRMLShape::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    std::vector<FaceSetValues> out;
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        SoNode* geometry =
            static_cast<SoVRMLShape*>(search.getPaths()[i]->getTail())->geometry.getValue();
        if (geometry == nullptr || !geometry->isOfType(SoVRMLIndexedFaceSet::getClassTypeId())) {
            continue;
        }
        auto* set = static_cast<SoVRMLIndexedFaceSet*>(geometry);
        FaceSetValues v;
        if (set->coordIndex.getNum() > 0) {
            v.coordIndex.assign(set->coordIndex.getValues(0),
                                set->coordIndex.getValues(0) + set->coordIndex.getNum());
        }
        if (auto* c = static_cast<SoVRMLCoordinate*>(set->coord.getValue());
            c != nullptr && c->point.getNum() > 0) {
            const float* p = c->point.getValues(0)->getValue();
            v.points.assign(p, p + 3 * c->point.getNum());
        }
        out.push_back(std::move(v));
    }
    return out;
}

struct Parsed {
    vrml::SanitizeResult sanitized;
    vrml::ParsedDocument doc;
};

// takeFrom 0: the engine reads every list.
Parsed parse(const std::string& body, std::size_t takeFrom) {
    vrml::SanitizeOptions options;
    options.takeListsFrom = takeFrom;
    Parsed p;
    p.sanitized = vrml::sanitizeVrml(kV2 + body, options);
    EXPECT_TRUE(p.sanitized.ok) << p.sanitized.error;
    vrml::ParseRules rules;
    rules.lists = p.sanitized.lists;
    p.doc = vrml::parseDocument(p.sanitized.text, p.sanitized.version, "", {}, rules);
    return p;
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class NumberListsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { vrml::initEngine(); }
};

// The engine's reading of a list of one field type, for comparison.
template <typename Field>
Field engineReads(const std::string& values) {
    Field field;
    EXPECT_TRUE(field.set(("[" + values + "]").c_str())) << values;
    return field;
}

TEST_F(NumberListsTest, PlainNumbersReadAsTheEngineReadsThem) {
    const std::string floats =
        "0 0.1 -0 1e-45 3.4028234e38 16777217 1.17549435e-38 123456789.123456789 .5 5. "
        "-.5e-3 1E3 0.30000001192092896 7e-46,\n-2.5e+2\t9,";
    const auto ours = vrml::plainFloats(floats);
    ASSERT_TRUE(ours);
    const SoMFFloat engine = engineReads<SoMFFloat>(floats);
    ASSERT_EQ(static_cast<int>(ours->size()), engine.getNum());
    EXPECT_EQ(std::memcmp(ours->data(), engine.getValues(0), ours->size() * sizeof(float)), 0);

    const std::string integers = "0 -1 2147483647 -2147483648 12,\n 7\t-0";
    const auto ints = vrml::plainIntegers(integers);
    ASSERT_TRUE(ints);
    const SoMFInt32 engineInts = engineReads<SoMFInt32>(integers);
    ASSERT_EQ(static_cast<int>(ints->size()), engineInts.getNum());
    EXPECT_TRUE(std::equal(ints->begin(), ints->end(), engineInts.getValues(0)));
}

TEST_F(NumberListsTest, NumbersWrittenOtherwiseAreLeftToTheEngine) {
    for (const char* text : {"1 +1", "1e39", "0x10", "nan", "1 inf", "1.2.3", "1 # note\n2",
                             "1 \"2\"", "1 two", "-", "1e", "1 { 2 }"}) {
        EXPECT_FALSE(vrml::plainFloats(text)) << text;
    }
    for (const char* text : {"010", "0x1F", "+3", "2147483648", "-2147483649", "1.5", "1e3", "-",
                             "1 # note\n2", "--1"}) {
        EXPECT_FALSE(vrml::plainIntegers(text)) << text;
    }
    EXPECT_TRUE(vrml::plainFloats(" \n, "));
}

// Face sets (in shapes: those the scene holds) in every place the engine reads them from, some with
// lists left to the engine: each must end with the values the engine alone gives it.
TEST_F(NumberListsTest, EveryFaceSetGetsTheValuesTheEngineGivesIt) {
    const std::string grid =
        "point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0.5 ] } coordIndex [ 0 1 2 -1 0 2 3 -1 ]";
    const std::string world =
        "PROTO Tile [ field MFNode extra [ Shape { geometry IndexedFaceSet { coord Coordinate { "
        "point [ 5 5 5, 6 5 5, 6 6 5 ] } coordIndex [ 0 1 2 ] } } ] ] {\n"
        "  Group { children [ Shape { geometry IndexedFaceSet { coord Coordinate { " +
        grid +
        " } } ] }\n}\n"
        "Tile {}\n"
        "Shape { geometry IndexedFaceSet { coord DEF Shared Coordinate {\n" +
        grid +
        "\n} }\n"
        "Shape { geometry IndexedFaceSet { coord USE Shared coordIndex [ 3 2 1 -1 ] } }\n"
        "Mystery { shape Shape { geometry IndexedFaceSet { coord Coordinate { " +
        grid +
        " } } } }\n"
        "Shape { geometry IndexedFaceSet { coord Coordinate { " +
        grid +
        " coordIndex [ 9 9 9 ] } }\n"
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 1 2 3 # a note\n 4 5 6, 7 8 "
        "9 ] } coordIndex [ 0 1 2 ] } }\n"
        "Shape { geometry IndexedFaceSet { coordIndex [ 0 1 2 -1 ]\n coord Coordinate { point [\n"
        " 0 0 0,\n 2 0 0,\n 0 2 0 ] } } }\n"
        "DEF S Script { field SFNode spare IndexedFaceSet { coord Coordinate { point [ 1 1 1 ] } } "
        "}\n"
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 1 1 1, 2 2 2, 3 3 3 ] }\n"
        "  coordIndex [ 0 1 2 -1 ] } } Shape { geometry IndexedFaceSet { coordIndex [ 2 1 0 ] "
        "coord Coordinate { point [ 4 4 4 5 5 5 6 6 6 ] } } }\n";
    const Parsed engine = parse(world, 0);
    const Parsed ours = parse(world, 1);
    ASSERT_TRUE(engine.doc.scene) << engine.doc.error;
    ASSERT_TRUE(ours.doc.scene) << ours.doc.error;
    ASSERT_TRUE(ours.sanitized.lists);
    EXPECT_LT(ours.sanitized.text.size(), engine.sanitized.text.size());
    EXPECT_EQ(lines(ours.sanitized.text), lines(engine.sanitized.text));
    const auto expected = faceSetsOf(engine.doc.scene.get());
    ASSERT_GE(expected.size(), 7u);
    EXPECT_EQ(faceSetsOf(ours.doc.scene.get()), expected);
    EXPECT_EQ(ours.doc.warnings, engine.doc.warnings);
}

TEST_F(NumberListsTest, ShortListsAndTextsWithLoneReturnsStayWithTheEngine) {
    const std::string shape =
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } "
        "coordIndex [ 0 1 2 ] } }\r";
    EXPECT_FALSE(parse(shape, 1).sanitized.lists);
    const Parsed unix = parse(shape.substr(0, shape.size() - 1) + "\n", 1);
    EXPECT_TRUE(unix.sanitized.lists);
    EXPECT_FALSE(parse(shape.substr(0, shape.size() - 1) + "\n", 1000).sanitized.lists);
    // A long list given again as a short one: the engine keeps the short one.
    const Parsed twice = parse(
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } "
        "coordIndex [ 0 1 2 -1 0 2 1 -1 0 1 2 -1 ] coordIndex [ 2 1 0 ] } }\n",
        25);
    EXPECT_FALSE(twice.sanitized.lists);
    ASSERT_TRUE(twice.doc.scene) << twice.doc.error;
    // A PROTO of a face set's name: the engine's own and the PROTO's cannot be told apart.
    EXPECT_FALSE(
        parse("PROTO Coordinate [] { Group {} }\n" + shape.substr(0, shape.size() - 1) + "\n", 1)
            .sanitized.lists);
}

// Long enough that the pre-pass gives the pages it read back before it
// meets the value the engine must read.
TEST_F(NumberListsTest, AListFoundNotPlainLateIsGivenBackWhole) {
    std::string points;
    for (int i = 0; i < 30000; ++i) {
        points += std::to_string(i) + " 0.5 " + std::to_string(-i) + ",\n";
    }
    const std::string world = "Shape { geometry IndexedFaceSet { coord Coordinate { point [ " +
                              points + "1e39 0 0 ] } coordIndex [ 0 1 2 ] } }\n";
    const Parsed engine = parse(world, 0);
    vrml::SanitizeOptions options;
    options.takeListsFrom = 1024;  // the short coordIndex stays too
    const vrml::SanitizeResult ours = vrml::sanitizeVrml(kV2 + world, options);
    ASSERT_TRUE(ours.ok);
    EXPECT_FALSE(ours.lists);
    EXPECT_TRUE(ours.text == engine.sanitized.text);
}

TEST_F(NumberListsTest, AListThatWouldReachTheWrongFaceSetVoidsTheParse) {
    const std::string world =
        "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
        "  coordIndex [ 0 1 2 ] } }\n";
    vrml::SanitizeOptions options;
    options.takeListsFrom = 1;
    vrml::SanitizeResult s = vrml::sanitizeVrml(kV2 + world, options);
    ASSERT_TRUE(s.ok && s.lists);
    for (int shift : {1, 0}) {
        auto lists = std::make_shared<vrml::TakenLists>(*s.lists);
        lists->faceSets[0].closeLine += shift;
        if (shift == 0) {
            lists->faceSets.push_back(lists->faceSets[0]);  // one record more than face sets
        }
        vrml::ParseRules rules;
        rules.lists = lists;
        const vrml::ParsedDocument doc = vrml::parseDocument(s.text, s.version, "", {}, rules);
        EXPECT_FALSE(doc.scene) << shift;
        EXPECT_NE(doc.error.find("number lists"), std::string::npos) << doc.error;
    }
}

}  // namespace
