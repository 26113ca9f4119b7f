// The bundled worlds and textures: every world parses with the engine, has a
// WorldInfo title, and names only files that exist; the figures and the
// terrain have the sizes other worlds and the program rely on.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "server/WorldInfoReader.h"
#include "support/TempDir.h"
#include "vrml/Engine.h"

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> bundledWorlds() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(qvtest::sourcePath("worlds"))) {
        if (e.path().extension() == ".wrl") {
            out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct ParsedWorld {
    SoVRMLGroup* root = nullptr;
    ~ParsedWorld() {
        if (root != nullptr) {
            root->unref();
        }
    }
};

void parse(const fs::path& file, ParsedWorld& out) {
    vrml::initEngine();
    SoInput in;
    ASSERT_TRUE(in.openFile(file.c_str())) << file;
    out.root = SoDB::readAllVRML(&in);
    ASSERT_NE(out.root, nullptr) << file;
    out.root->ref();
}

SbBox3f boundsOf(SoNode* root) {
    SoGetBoundingBoxAction box(SbViewportRegion(640, 480));
    box.apply(root);
    return box.getBoundingBox();
}

TEST(WorldLibrary, EveryWorldParsesWithTheEngineAndHasATitle) {
    const auto worlds = bundledWorlds();
    ASSERT_GE(worlds.size(), 26u);  // welcome, mp3, 8 avatars, home, hud and at least ten more
    for (const fs::path& file : worlds) {
        SCOPED_TRACE(file.string());
        ParsedWorld w;
        parse(file, w);
        ASSERT_NE(w.root, nullptr);
        EXPECT_GT(w.root->getNumChildren(), 0);
        EXPECT_FALSE(worlds::readWorldInfo(qvtest::readFile(file)).title.empty());
    }
}

TEST(WorldLibrary, RelativeUrlsNameBundledFiles) {
    const std::regex quoted("url\\s*\\[?\\s*\"([^\"]+)\"");
    for (const fs::path& file : bundledWorlds()) {
        const std::string text = qvtest::readFile(file);
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
            const std::string url = (*it)[1];
            EXPECT_EQ(url.find(':'), std::string::npos) << file << ": " << url;
            EXPECT_TRUE(fs::is_regular_file(file.parent_path() / url)) << file << ": " << url;
        }
    }
}

TEST(WorldLibrary, AvatarsAreHumanSizeWithFeetOnTheGround) {
    const char* names[] = {"avatar",  "avatar1", "avatar2", "avatar3",
                           "avatar4", "avatar5", "avatar6", "avatar7"};
    std::set<std::string> texts;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = qvtest::sourcePath(std::string("worlds/plat/") + name + ".wrl");
        ParsedWorld w;
        parse(path, w);
        ASSERT_NE(w.root, nullptr);
        const SbBox3f box = boundsOf(w.root);
        EXPECT_NEAR(box.getMin()[1], 0.0f, 0.02f);
        EXPECT_GE(box.getMax()[1], 1.6f);
        EXPECT_LE(box.getMax()[1], 1.85f);
        EXPECT_LE(box.getMax()[0] - box.getMin()[0], 1.2f);
        texts.insert(qvtest::readFile(path));
    }
    EXPECT_EQ(texts.size(), 8u);
}

TEST(WorldLibrary, HomeTerrainIsCentredOnTheOrigin) {
    ParsedWorld w;
    parse(qvtest::sourcePath("worlds/vrml/wrl/index.wrl"), w);
    ASSERT_NE(w.root, nullptr);
    // The engine's box of an ElevationGrid reaches one spacing (4 m) past its
    // last row and column.
    const SbBox3f box = boundsOf(w.root);
    for (int axis : {0, 2}) {
        EXPECT_NEAR(box.getMin()[axis], -64.0f, 0.01f);
        EXPECT_GE(box.getMax()[axis], 64.0f);
        EXPECT_LE(box.getMax()[axis], 68.0f);
    }
}

// Width and height from a JPEG's start-of-frame marker.
bool jpegSize(const std::string& bytes, int& width, int& height) {
    size_t i = 2;
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return false;
    }
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i + 9 < bytes.size() && at(i) == 0xFF) {
        const int marker = at(i + 1);
        const size_t length = (at(i + 2) << 8) | at(i + 3);
        if (marker >= 0xC0 && marker <= 0xC3) {
            height = (at(i + 5) << 8) | at(i + 6);
            width = (at(i + 7) << 8) | at(i + 8);
            return true;
        }
        i += 2 + length;
    }
    return false;
}

TEST(WorldLibrary, ProgramTexturesAreSquareJpegs) {
    for (const char* name : {"groundmud.jpg", "spacebig.jpg", "spacetop.jpg"}) {
        SCOPED_TRACE(name);
        int w = 0;
        int h = 0;
        ASSERT_TRUE(jpegSize(
            qvtest::readFile(qvtest::sourcePath(std::string("res/textures/") + name)), w, h));
        EXPECT_EQ(w, h);
        EXPECT_TRUE(w == 256 || w == 512);
    }
}

}  // namespace
