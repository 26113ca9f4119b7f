// The pieces of the world writer that stand alone: names, URLs for the new
// place, rotations, and the fixes to the engine's own text.
#include <gtest/gtest.h>

#include <Inventor/SbRotation.h>
#include <Inventor/SbVec3f.h>

#include <cmath>
#include <sstream>

#include "vrml/write/EngineTextFixes.h"
#include "vrml/write/RotationText.h"
#include "vrml/write/SavedUrls.h"
#include "vrml/write/Vrml97Nodes.h"
#include "vrml/write/WrittenNames.h"

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(WrittenNames, NamesAreMadeValidForVrml97) {
    const Case cases[] = {
        {"Entry", "Entry"},
        {"two words", "two_words"},
        {"a+b", "a_b"},
        {"1st", "_1st"},
        {"-x", "_-x"},
        {"a.b#c,d", "a_b_c_d"},
        {"q\"u'o[t]e{s}", "q_u_o_t_e_s_"},
        {"back\\slash", "back_slash"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vrml::validName(c.in), c.out) << c.in;
    }
}

TEST(WrittenNames, ANameIsReusedOnlyOnceItsNodeIsNoLongerReferredTo) {
    vrml::WrittenNames names;
    names.reserve("Door_1");  // a node of the file is called so
    EXPECT_EQ(names.claim("Door"), "Door");
    EXPECT_EQ(names.claim("Door"), "Door_2");  // held, and Door_1 is taken
    names.release("Door");
    EXPECT_EQ(names.claim("Door"), "Door");
    EXPECT_EQ(names.claim(""), "_1");
    EXPECT_EQ(names.claim(""), "_2");
    EXPECT_EQ(names.claim("a b"), "a_b");
    EXPECT_EQ(names.claim("a_b"), "a_b_1");
}

TEST(SavedUrls, LocalReferencesBecomeRelativeToTheNewPlace) {
    const vrml::SavedUrls urls("/home/u/w/world.wrl", "/home/u/w/sub/saved.wrl");
    const Case cases[] = {
        {"/home/u/w/tex/a.png", "../tex/a.png"},  // as the loader resolved it
        {"tex/a.png", "../tex/a.png"},            // as a PROTO body has it
        {"/home/u/w/other.wrl#View", "../other.wrl#View"},
        {"/home/u/w/sub/x.wrl", "x.wrl"},
        {"/home/u/my tex#1/a.png", "../../my%20tex%231/a.png"},
        {"/usr/share/x y.png", "/usr/share/x%20y.png"},  // nothing shared below the root
        {"#View", "#View"},
        {"http://h.org/x.png", "http://h.org/x.png"},
        {"javascript:go()", "javascript:go()"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(urls.rewrite(c.in), c.out) << c.in;
    }
    // A world opened as a file: URL has its references resolved as URLs.
    const vrml::SavedUrls fromUrl("file:///home/u/w/world.wrl", "/home/u/w/sub/saved.wrl");
    EXPECT_EQ(fromUrl.rewrite("file:///home/u/w/tex/a.png"), "../tex/a.png");
    EXPECT_EQ(fromUrl.rewrite("tex/a.png"), "../tex/a.png");
}

TEST(SavedUrls, ReferencesOfAWorldFromTheWebStayAbsolute) {
    const vrml::SavedUrls urls("http://h.org/w/world.wrl", "/home/u/saved.wrl");
    const Case cases[] = {
        {"http://h.org/w/tex/a.png", "http://h.org/w/tex/a.png"},
        {"tex/a.png", "http://h.org/w/tex/a.png"},
        {"/abs.png", "http://h.org/abs.png"},
        {"file:///home/u/a.png", "file:///home/u/a.png"},  // though it is beside the new file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(urls.rewrite(c.in), c.out) << c.in;
    }
}

// The engine's own text of a rotation reads back as another quaternion.
TEST(RotationText, ARotationReadsBackAsTheSameQuaternion) {
    const struct {
        SbVec3f axis;
        float angle;
    } cases[] = {
        {{0, 1, 0}, 0.2f}, {{1, 0, 0}, -0.2f},    {{1, 1, 1}, 2.0944f},
        {{0, 0, 1}, 0.0f}, {{1, 0, 0}, 3.14159f}, {{0.3f, -0.4f, 0.866f}, 1e-4f},
    };
    for (const auto& c : cases) {
        SbVec3f axis = c.axis;
        axis.normalize();
        const SbRotation original(axis, c.angle);
        const std::string text = vrml::rotationText(original);
        EXPECT_EQ(text.find("-0 "), std::string::npos) << text;
        std::istringstream in(text);
        float x = 0, y = 0, z = 0, a = 0;
        in >> x >> y >> z >> a;
        const SbRotation back(SbVec3f(x, y, z), a);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(back.getValue()[i], original.getValue()[i], 1.2e-7f) << text;  // an ulp
        }
    }
}

TEST(EngineTextFixes, NamesBecomeValidAndUrlsRelative) {
    const vrml::SavedUrls urls("/home/u/w/world.wrl", "/home/u/w/sub/saved.wrl");
    vrml::EngineTextFixOptions options;
    options.urls = &urls;
    options.isUrl = &vrml::isUrlField;
    const std::string fixed = vrml::fixEngineText(R"(
DEF +0 Separator {
  DEF +1 Cube {
  }
}
USE +0
DEF Red Material {
}
USE Red
DEF Red+2 Material {
}
USE Red+2
Texture2 {
  filename "tex/a.png"
}
EXTERNPROTO Ball [
  field SFFloat r]
[ "lib/p.wrl#Ball", "http://h.org/p.wrl#Ball" ]
)",
                                                  options);
    EXPECT_NE(fixed.find("DEF _1 Separator"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find("USE _1"), std::string::npos);
    EXPECT_EQ(fixed.find("+1"), std::string::npos);  // nothing refers to it: no DEF
    EXPECT_NE(fixed.find("  Cube {"), std::string::npos);
    EXPECT_EQ(fixed.find("Red+2"), std::string::npos);
    EXPECT_NE(fixed.find("DEF Red Material {\n}\nUSE Red\nDEF Red Material {\n}\nUSE Red\n"),
              std::string::npos);  // free again once its USE was written
    EXPECT_NE(fixed.find("filename \"../tex/a.png\""), std::string::npos);
    EXPECT_NE(fixed.find("\"../lib/p.wrl#Ball\", \"http://h.org/p.wrl#Ball\""), std::string::npos);
    EXPECT_NE(fixed.find("SFFloat r ]"), std::string::npos);  // the engine would read "r]"
}

}  // namespace
