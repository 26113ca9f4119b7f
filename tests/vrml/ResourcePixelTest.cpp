// What a world draws from other files: the next URL of a list when one
// fails, image formats beyond PNG and JPEG, the Inlines of VRML 1.0, and a
// VRML 1.0 world's own camera.
#include <gtest/gtest.h>

#include <QByteArray>

#include "PixelFixture.h"
#include "support/Images.h"

namespace {

// An uncompressed 24-bit TGA of one colour, rows bottom up, with the
// footer of today's files.
std::string tgaBytes(QRgb colour, int side = 4) {
    std::string out(18, '\0');
    out[2] = 2;  // true colour
    out[12] = static_cast<char>(side);
    out[14] = static_cast<char>(side);
    out[16] = 24;
    for (int i = 0; i < side * side; ++i) {
        out += static_cast<char>(qBlue(colour));
        out += static_cast<char>(qGreen(colour));
        out += static_cast<char>(qRed(colour));
    }
    out += std::string(8, '\0');
    out += std::string("TRUEVISION-XFILE.") + '\0';
    return out;
}

// A run-length coded 32-bit TGA of one colour (the window system's reader
// takes only uncompressed ones): one run packet for all pixels.
std::string tgaRunLengthBytes(QRgb colour, int side = 4) {
    std::string out(18, '\0');
    out[2] = 10;  // true colour, run-length coded
    out[12] = static_cast<char>(side);
    out[14] = static_cast<char>(side);
    out[16] = 32;
    out[17] = 8;  // alpha bits
    out += static_cast<char>(0x80 | (side * side - 1));
    out += static_cast<char>(qBlue(colour));
    out += static_cast<char>(qGreen(colour));
    out += static_cast<char>(qRed(colour));
    out += static_cast<char>(255);
    return out;
}

// An SGI image (which the window system's readers do not know): header,
// then each channel's rows bottom up.
std::string sgiBytes(QRgb colour, int side = 4) {
    std::string out(512, '\0');
    auto put16 = [&](std::size_t at, int v) {
        out[at] = static_cast<char>((v >> 8) & 0xff);
        out[at + 1] = static_cast<char>(v & 0xff);
    };
    put16(0, 474);  // magic
    out[2] = 0;     // not run-length coded
    out[3] = 1;     // a byte a channel
    put16(4, 3);    // dimensions
    put16(6, side);
    put16(8, side);
    put16(10, 3);                      // channels
    out[19] = static_cast<char>(255);  // largest value
    for (int channel : {qRed(colour), qGreen(colour), qBlue(colour)}) {
        out += std::string(static_cast<std::size_t>(side * side), static_cast<char>(channel));
    }
    return out;
}

constexpr const char* kBlack = "Background { skyColor 0 0 0 } Viewpoint { position 0 0 6 }\n";

class ResourcePixelTest : public qvtest::PixelFixture {
  protected:
    std::string texturedBox(const std::string& urls) {
        return world("tex.wrl", std::string(kBlack) +
                                    "Shape { appearance Appearance { texture ImageTexture { url " +
                                    urls + " } } geometry Box { size 3 3 3 } }");
    }
};

TEST_F(ResourcePixelTest, ImagesOfMoreFormatsAreDrawn) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    const QRgb olive = qRgb(100, 150, 50);
    for (const Case& c :
         {Case{"tex.tga", tgaBytes(olive)}, Case{"rle.tga", tgaRunLengthBytes(olive)},
          Case{"tex.rgb", sgiBytes(olive)}}) {
        dir.write(c.file, c.bytes);
        ASSERT_TRUE(load(texturedBox(std::string("\"") + c.file + "\"")));
        const QRgb got = centre();
        EXPECT_NEAR(qRed(got), 100, 3) << c.file;
        EXPECT_NEAR(qGreen(got), 150, 3) << c.file;
        EXPECT_NEAR(qBlue(got), 50, 3) << c.file;
    }
}

TEST_F(ResourcePixelTest, TheNextUrlOfAListIsTriedWhenOneFails) {
    dir.write("blue.png", qvtest::pngBytes(qRgb(0, 0, 255)));
    dir.write("junk.png", "not an image");
    dir.write("part.wrl",
              "#VRML V2.0 utf8\nTransform { translation 0 2 0 children Shape { "
              "appearance Appearance { material Material { diffuseColor 1 0 0 } } "
              "geometry Box { size 1 1 1 } } }");
    dir.write("sky.png", qvtest::pngBytes(qRgb(0, 255, 0)));
    ASSERT_TRUE(load(world("list.wrl", R"(
Viewpoint { position 0 0 6 }
Background { frontUrl ["missing.png" "sky.png"] }
Inline { url ["missing.wrl" "part.wrl"] }
Shape { appearance Appearance { texture ImageTexture { url ["missing.png" "junk.png" "blue.png"] } }
        geometry Box { size 1 1 1 } }
)")));
    const QImage img = draw();
    EXPECT_EQ(img.pixel(kSize / 2, kSize / 2), qRgb(0, 0, 255));
    EXPECT_TRUE(reddish(img.pixel(kSize / 2, kSize / 2 - 60)));
    EXPECT_EQ(img.pixel(3, 3), qRgb(0, 255, 0));
}

TEST_F(ResourcePixelTest, Vrml1InlinesAreFetchedAndDrawn) {
    dir.write("part1.wrl",
              "#VRML V1.0 ascii\nSeparator { Material { diffuseColor 1 0 0 } Cube { } }\n");
    ASSERT_TRUE(load(dir.write("top.wrl",
                               "#VRML V1.0 ascii\nSeparator {\n"
                               "  Info { string \"a \\\"quoted\\\"\nword\" }\n"
                               "  WWWInline { name \"part1.wrl\" }\n}\n")));
    EXPECT_TRUE(reddish(centre()));
}

TEST_F(ResourcePixelTest, AVrml1CameraPlacesTheCameraAndClipsToTheWorld) {
    // The camera stands 30 m away: its own far plane (10) would cut the cube.
    ASSERT_TRUE(load(dir.write("cam.wrl", R"(#VRML V1.0 ascii
Separator {
  PerspectiveCamera { position 0 0 30 heightAngle 0.3 }
  Material { diffuseColor 1 0 0 }
  Cube { width 2 height 2 depth 2 }
}
)")));
    EXPECT_FLOAT_EQ(browser->camera().posZ, 30.0f);
    const QImage img = draw();
    EXPECT_TRUE(reddish(img.pixel(kSize / 2, kSize / 2)));
    // Seen 0.3 rad high the cube fills near a quarter of the view either way.
    EXPECT_TRUE(reddish(img.pixel(kSize / 2, kSize / 2 - 15)));
    EXPECT_EQ(img.pixel(kSize / 2, 5), qRgb(0, 0, 0));
}

}  // namespace

namespace {

TEST_F(ResourcePixelTest, AnExternProtoNamingABuiltInNodeIsThatNode) {
    // Under a name of its own (the file before it cannot be had, the URN is
    // next) and under the node's own name.
    ASSERT_TRUE(load(world("urn.wrl", std::string(kBlack) + R"(
EXTERNPROTO Moved [ field MFNode children exposedField SFVec3f translation ]
  [ "missing.wrl" "urn:web3d:vrml97:node:Transform" ]
EXTERNPROTO Shape [ exposedField SFNode appearance exposedField SFNode geometry ]
  "urn:web3d:vrml97:node:Shape"
Moved { translation 1 0 0 children Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } }
  geometry Box { } } }
)")));
    const QImage img = draw();
    EXPECT_TRUE(reddish(img.pixel(kSize / 2 + 25, kSize / 2)));
    EXPECT_EQ(img.pixel(kSize / 2 - 25, kSize / 2), qRgb(0, 0, 0));  // moved to the right
}

}  // namespace
