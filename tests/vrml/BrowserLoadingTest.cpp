// Loading worlds made of several files: EXTERNPROTO declarations that find
// their PROTO or stand in for it, loops of files, Inlines whose url changes,
// and model parts written without a header.
#include <gtest/gtest.h>

#include <Inventor/SbName.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>

#include <utility>
#include <vector>

#include "BrowserFixture.h"

using Kind = vrml::BrowserEvent::Kind;

namespace {

const std::string kHeader = "#VRML V2.0 utf8\n";
const std::string kBox = "Shape { geometry Box {} }\n";  // reaches x = 1
const std::string kBall =
    "PROTO Ball [ field SFFloat r 1 eventIn SFBool go ] "
    "{ Shape { geometry Sphere { radius IS r } } }\n";

struct ExternCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the first is the world
    float maxX;                                              // of the bounding box
    std::string warning;  // part of some warning; empty: no warning at all
};

void PrintTo(const ExternCase& c, std::ostream* os) {
    *os << c.name;
}

class ExternProtoLoad : public qvtest::BrowserFixture,
                        public ::testing::WithParamInterface<ExternCase> {};

TEST_P(ExternProtoLoad, LoadsWhatItCanAndSaysWhatItCouldNot) {
    const ExternCase& c = GetParam();
    for (const auto& [name, body] : c.files) {
        dir.write(name, body);
    }
    ASSERT_TRUE(load(dir.file(c.files.front().first)))
        << (last(Kind::Failed) ? last(Kind::Failed)->text : "no answer");
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], c.maxX);
    if (c.warning.empty()) {
        EXPECT_EQ(count(Kind::Warning), 0) << last(Kind::Warning)->text;
    } else {
        EXPECT_TRUE(warned(c.warning)) << (last(Kind::Warning) ? last(Kind::Warning)->text : "");
    }
}

const ExternCase kExternCases[] = {
    {"LaterUrlHoldsIt",
     {{"w.wrl", kHeader + "EXTERNPROTO Ball [ field SFFloat r ] [ \"missing.wrl#Ball\" "
                          "\"urn:x:Ball\" \"lib.wrl#Ball\" ]\nBall { r 3 }\n"},
      {"lib.wrl", kHeader + kBall}},
     3.0f,
     ""},
    {"FirstProtoOfAFileWithoutName",
     {{"w.wrl", kHeader + "EXTERNPROTO Ball [ field SFFloat r ] \"lib.wrl\"\nBall { r 4 }\n"},
      {"lib.wrl", kHeader + kBall + "PROTO Other [ ] { Group {} }\n"}},
     4.0f,
     ""},
    {"NoUrlHoldsIt",
     {{"w.wrl", kHeader +
                    "EXTERNPROTO Ball [ field SFFloat r eventIn SFBool go ] "
                    "\"missing.wrl#Ball\"\nDEF B Ball { r 3 }\n" +
                    kBox + "DEF T TimeSensor {} ROUTE T.isActive TO B.go\n"}},
     1.0f,
     "EXTERNPROTO Ball left empty: Could not load"},
    {"FileLacksTheProto",
     {{"w.wrl", kHeader + "EXTERNPROTO Ball [ ] \"lib.wrl#Ball\"\nBall {}\n" + kBox},
      {"lib.wrl", kHeader + "PROTO Other [ ] { Group {} }\n"}},
     1.0f,
     "declares no PROTO Ball"},
    {"FileIsNoWorld",
     {{"w.wrl", kHeader + "EXTERNPROTO Ball [ ] \"lib.wrl#Ball\"\nBall {}\n" + kBox},
      {"lib.wrl", "<html>not here</html>"}},
     1.0f,
     "EXTERNPROTO Ball left empty"},
    {"ProtoLacksADeclaredField",
     {{"w.wrl", kHeader + "EXTERNPROTO Ball [ field SFFloat r field SFColor tint ] "
                          "\"lib.wrl#Ball\"\nBall { r 3 tint 1 0 0 }\n"},
      {"lib.wrl", kHeader + kBall}},
     3.0f,
     "field tint is not in the PROTO"},
    {"NamesItsOwnFile",
     {{"self.wrl", kHeader + kBall +
                       "EXTERNPROTO Mine [ field SFFloat r ] \"self.wrl\"\n"
                       "EXTERNPROTO Named [ ] [ \"self.wrl#Ball\" ]\n"
                       "Transform { translation 4 0 0 children Mine { r 2 } } Named {}\n"}},
     6.0f,
     ""},
    {"NamesItsOwnFileBeforeThePROTO",
     {{"self.wrl", kHeader + "EXTERNPROTO Early [ ] \"self.wrl#Ball\"\nEarly {}\n" + kBall + kBox}},
     1.0f,
     "declares no such PROTO before it"},
    {"TwoFilesNamingEachOther",
     {{"a.wrl", kHeader + "EXTERNPROTO Ball [ ] \"b.wrl#Ball\"\nBall {}\n" + kBox},
      {"b.wrl", kHeader + "EXTERNPROTO Ball [ ] \"a.wrl#Ball\"\nBall {}\n"}},
     1.0f,
     "EXTERNPROTO Ball left empty"},
    {"ThroughASecondFile",
     {{"a.wrl", kHeader + "EXTERNPROTO Ball [ field SFFloat r ] \"b.wrl#Ball\"\nBall { r 5 }\n"},
      {"b.wrl", kHeader + "EXTERNPROTO Ball [ field SFFloat r ] \"sub/c.wrl#Ball\"\n"},
      {"sub/c.wrl", kHeader + kBall}},
     5.0f,
     ""},
};
INSTANTIATE_TEST_SUITE_P(Extern, ExternProtoLoad, ::testing::ValuesIn(kExternCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BrowserLoadingTest : public qvtest::BrowserFixture {
  protected:
    float maxX() const { return browser->boundingBox()[3]; }
};

TEST_F(BrowserLoadingTest, InlinesThatIncludeEachOtherStopAtTheLoop) {
    dir.write("b.wrl", kHeader +
                           "Inline { url \"a.wrl\" }\n"
                           "Transform { translation 5 0 0 children Shape { geometry Box {} } }\n");
    ASSERT_TRUE(load(world("a.wrl", "Inline { url \"b.wrl\" }\n" + kBox)));
    EXPECT_FLOAT_EQ(maxX(), 6.0f);
    EXPECT_TRUE(warned("includes itself"));
}

TEST_F(BrowserLoadingTest, InlinesNestNoDeeperThanTheLimit) {
    vrml::BrowserSettings s;
    s.maxInlineDepth = 2;
    make(s);
    for (int i = 1; i <= 4; ++i) {
        dir.write("n" + std::to_string(i) + ".wrl",
                  kHeader + "Transform { translation " + std::to_string(i) +
                      " 0 0 children [ Shape { geometry Box {} } Inline { url \"n" +
                      std::to_string(i + 1) + ".wrl\" } ] }\n");
    }
    ASSERT_TRUE(load(world("top.wrl", "Inline { url \"n1.wrl\" }\n")));
    EXPECT_FLOAT_EQ(maxX(), 4.0f);  // n1 and n2 nest in n1: translations 1 + 2, plus the box
    EXPECT_TRUE(warned("nests deeper than 2 levels"));
}

TEST_F(BrowserLoadingTest, AModelPartWithoutAHeaderIsReadAsVrml97) {
    dir.write("part.wrl", "DEF J1 Transform { translation 3 0 0 children " + kBox + "}\n");
    ASSERT_TRUE(load(world("robot.wrl", "Inline { url \"part.wrl\" }\n")));
    EXPECT_FLOAT_EQ(maxX(), 4.0f);
    EXPECT_TRUE(warned(dir.file("part.wrl") + ": line 1: no VRML header"));
    const std::string junk = dir.write("junk.wrl", "# a VRML file, they said\nnothing { here");
    EXPECT_FALSE(load(junk));
}

TEST_F(BrowserLoadingTest, AnInlineLoadsAgainWhenItsUrlChanges) {
    dir.write("one.wrl", kHeader + kBox);
    dir.write("two.wrl",
              kHeader + "Transform { translation 10 0 0 children Shape { geometry Box {} } }\n");
    ASSERT_TRUE(load(world("w.wrl",
                           "DEF IN Inline { url \"one.wrl\" }\n"
                           "DEF SRC Anchor { url \"one.wrl\" }\n"
                           "ROUTE SRC.url_changed TO IN.set_url\n")));
    EXPECT_FLOAT_EQ(maxX(), 1.0f);
    auto* in = static_cast<SoVRMLInline*>(SoNode::getByName("IN"));
    auto* src = static_cast<SoVRMLAnchor*>(SoNode::getByName("SRC"));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(src, nullptr);

    in->url.setValue("two.wrl");  // relative to the world, as written there
    ASSERT_TRUE(qvtest::waitUntil([&] { return maxX() == 11.0f; }, 5000)) << maxX();
    src->url.setValue("one.wrl");  // through the route
    ASSERT_TRUE(qvtest::waitUntil([&] { return maxX() == 1.0f; }, 5000)) << maxX();
    in->url.setValue("");
    ASSERT_TRUE(qvtest::waitUntil([&] { return in->getChildData() == nullptr; }, 5000));
    EXPECT_FALSE(browser->isBusy());
}

// Past a size the engine reads the text as a stream that gives the pages it
// has read back; every byte still arrives.
TEST_F(BrowserLoadingTest, ALargeWorldArrivesWholeThroughTheStream) {
    constexpr int kPoints = 700000;  // about 10 MB of text
    std::string text = kHeader + "Shape { geometry IndexedFaceSet { coord Coordinate { point [\n";
    text.reserve(static_cast<std::size_t>(kPoints) * 24);
    for (int i = 0; i < kPoints - 1; ++i) {
        text += std::to_string(i % 1000) + ".5 " + std::to_string(i % 7) + " 0.25,\n";
    }
    text += "4321 0 0 ] }\ncoordIndex [ 0 1 " + std::to_string(kPoints - 1) + " -1 ] } }\n";
    ASSERT_GT(text.size(), 9u * 1024 * 1024);
    ASSERT_TRUE(load(dir.write("large.wrl", text), 60000));
    EXPECT_FLOAT_EQ(maxX(), 4321.0f);
}

}  // namespace
