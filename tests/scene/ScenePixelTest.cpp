// What the scene commands add, seen in the pixels of a control drawn in a
// visible window: the ground under a world, the light's effect, the sky.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <cstdlib>
#include <set>

#include "SceneFixture.h"
#include "scene/BinFolderText.h"
#include "support/HttpTestServer.h"
#include "view/BinFolder.h"
#include "view/CommandIds.h"
#include "vrml/Browser.h"

namespace {

constexpr int kSize = 160;

struct Region {
    int x0, y0, x1, y1;
};
constexpr Region kWhole{0, 0, kSize, kSize};
constexpr Region kBottomRows{0, kSize - 12, kSize, kSize};
constexpr Region kTopRows{0, 0, kSize, 12};

class ScenePixelTest : public qvtest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The user's bin folder holds no images: the shipped ones are drawn.
        OpenAppSettings()->remove(kSettingBinFolder);
        for (const char* image : {"groundmud.jpg", "spacebig.jpg", "spacetop.jpg"}) {
            ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(shipped(image)))) << image;
        }
        view.resize(kSize, kSize);
        view.show();
        qvtest::waitUntil([&] { return view.isVisible(); });
        view.OnInitialUpdate();
        if (!view.m_pControl) {
            GTEST_SKIP() << "no OpenGL display here";
        }
        listen();
    }

    std::string shipped(const char* image) const { return FindBinFile(view.GetBinFolder(), image); }

    // The picture once everything added has its images (fetched apart from
    // the command that added it).
    QImage draw() {
        qvtest::waitUntil([&] { return !control().GetBrowser()->isBusy(); });
        // The window shows a change from its next frame on: one drawn after it
        // (a window that draws nothing is drawn off screen instead).
        const int before = control().FramesDrawn();
        emit control().GetBrowser()->redrawNeeded();
        qvtest::waitUntil([&] { return before == 0 || control().FramesDrawn() > before; });
        return control().GrabPixels().convertToFormat(QImage::Format_RGB32);
    }

    // Saves the picture beside the test's output when QV_SCENE_PICTURES names a folder.
    static void keep(const QImage& image, const char* name) {
        if (const char* folder = std::getenv("QV_SCENE_PICTURES")) {
            image.save(QString(folder) + "/" + name + ".png");
        }
    }

    template <class Test>
    static int count(const QImage& img, Region r, Test test) {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                n += test(img.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

    static int shades(const QImage& img, Region r) {
        std::set<int> greens;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                greens.insert(qGreen(img.pixel(x, y)));
            }
        }
        return static_cast<int>(greens.size());
    }

    static int area(Region r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }
};

bool skyBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 40 && qGreen(c) < 40;
}
// The mud image: its own earthy colours take the place of the material's green.
bool ground(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r > 15 && r < 200 && b <= r + 10 && std::abs(r - g) < 60;
}
bool nearBlack(QRgb c) {
    return qRed(c) < 50 && qGreen(c) < 50 && qBlue(c) < 50;
}
bool star(QRgb c) {
    return qRed(c) > 90 && qGreen(c) > 90 && qBlue(c) > 90;
}

TEST_F(ScenePixelTest, TheGroundLiesTexturedUnderTheWorld) {
    ASSERT_TRUE(load(R"(
Background { skyColor 0 0 1 }
Viewpoint { position 0 12 16 orientation 1 0 0 -0.64 }
Transform { translation 0 0.5 0 children Shape {
  appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 6 1 6 } } }
)"));
    const QImage before = draw();
    keep(before, "ground-before");
    ASSERT_EQ(count(before, kBottomRows, skyBlue), area(kBottomRows));
    run(ID_CREATE_GROUND);
    // The texture is read in the background: drawn once it is there.
    QImage after;
    qvtest::waitUntil([&] { return shades(after = draw(), kBottomRows) > 10; }, 5000);
    keep(after, "ground-after");
    EXPECT_EQ(count(after, kBottomRows, skyBlue), 0);
    EXPECT_GT(count(after, kBottomRows, ground), area(kBottomRows) * 9 / 10);
    EXPECT_GT(shades(after, kBottomRows), 10);                   // the texture, not a flat colour
    EXPECT_EQ(count(after, kTopRows, skyBlue), area(kTopRows));  // under, not over
    run(ID_CREATE_GROUND);
    EXPECT_EQ(count(draw(), kBottomRows, skyBlue), area(kBottomRows));
}

TEST_F(ScenePixelTest, ThePointLightLightsTheWorld) {
    ASSERT_TRUE(load(R"(
NavigationInfo { headlight FALSE }
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 6 }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } geometry Box { size 2 2 2 } }
)"));
    // A few frames: the engine makes render caches of what stays the same.
    draw();
    draw();
    const QImage dark = draw();
    keep(dark, "light-before");
    run(ID_POINT_LIGHT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("location 0 0 2.000000 "), std::string::npos) << boxes[0];
    const QImage lit = draw();
    keep(lit, "light-after");
    const QRgb centreDark = dark.pixel(kSize / 2, kSize / 2);
    const QRgb centreLit = lit.pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qGray(centreLit), qGray(centreDark) + 80);
    run(ID_POINT_LIGHT);
    EXPECT_EQ(draw().pixel(kSize / 2, kSize / 2), centreDark);
}

TEST_F(ScenePixelTest, TheSkyImagesAreBoundWhileTheSensorAroundTheViewerIsSeen) {
    ASSERT_TRUE(load(R"(
Background { skyColor 0 0 1 }
Viewpoint { position 0 0 10 }
Shape { geometry Box { size 0.2 0.2 0.2 } }
)"));
    ASSERT_EQ(count(draw(), kWhole, skyBlue), area(kWhole) - count(draw(), kWhole, star));
    run(ID_CHANGE_SKY);
    // The images are read in the background, the sensor binds at a later frame.
    QImage space;
    qvtest::waitUntil(
        [&] {
            return count(space = draw(), kWhole, skyBlue) == 0 && count(space, kWhole, star) > 10;
        },
        5000);
    keep(space, "sky-bound");
    EXPECT_EQ(count(space, kWhole, skyBlue), 0);
    EXPECT_GT(count(space, kWhole, nearBlack), area(kWhole) * 8 / 10);
    EXPECT_GT(count(space, kWhole, star), 10);

    // Far away and looking away, the sensor's box is out of view: the world's sky is back.
    control().SetViewpoint(0, 0, 2000, 0, 1, 0, 3.14159f, 0);
    ASSERT_TRUE(qvtest::waitUntil(
        [&] { return count(draw(), kTopRows, skyBlue) == area(kTopRows); }, 3000));
    // Back inside, the sky is bound again; removed, it is gone.
    control().SetViewpoint(0, 0, 10, 0, 0, 1, 0, 0);
    ASSERT_TRUE(qvtest::waitUntil([&] { return count(draw(), kTopRows, skyBlue) == 0; }, 3000));
    run(ID_CHANGE_SKY);
    EXPECT_EQ(count(draw(), kTopRows, skyBlue), area(kTopRows));
}

TEST_F(ScenePixelTest, OnAWorldServedOverHttpTheImagesStillComeFromTheBinFolder) {
    qvtest::HttpTestServer server;
    server.on("/sky.wrl", {200, "model/vrml",
                           "#VRML V2.0 utf8\nBackground { skyColor 0 0 1 }\n"
                           "Viewpoint { position 0 12 16 orientation 1 0 0 -0.64 }\n"
                           "Shape { geometry Box { size 6 1 6 } }\n"});
    control().SetUrl(server.url("/sky.wrl"));
    ASSERT_TRUE(
        qvtest::waitUntil([&] { return !events.empty() && !control().GetBrowser()->isBusy(); }));
    ASSERT_EQ(control().GetUrl(), server.url("/sky.wrl"));
    run(ID_CREATE_GROUND);
    run(ID_CHANGE_SKY);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !control().GetBrowser()->isBusy(); }));
    const QImage image = draw();
    keep(image, "http-ground-and-sky");
    EXPECT_EQ(count(image, kWhole, skyBlue), 0);
    EXPECT_GT(count(image, kTopRows, nearBlack), area(kTopRows) * 8 / 10);
    EXPECT_GT(count(image, kTopRows, star), 0);
    EXPECT_GT(shades(image, kBottomRows), 10);
    for (const char* file : {"groundmud.jpg", "spacebig.jpg", "spacetop.jpg"}) {
        EXPECT_EQ(server.requestCount(shipped(file)), 0) << file;
    }
}

}  // namespace
