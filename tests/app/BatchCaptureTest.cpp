#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "AppFixture.h"
#include "support/TempDir.h"

namespace {

struct CaptureRun {
    int status;
    std::string err;
};

// The capture could not be had on this machine: no OpenGL context.
bool NoOpenGL(const CaptureRun& run) {
    return run.status == 2 && run.err.find("OpenGL") != std::string::npos;
}

CaptureRun Capture(const QStringList& arguments, const QStringList& unset = {}) {
    QProcess process;
    // The program itself cannot keep Mesa's driver loaded (see
    // TestMain.cpp), so its leak check would only see the driver.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    for (const QString& name : unset) {
        env.remove(name);
    }
    process.setProcessEnvironment(env);
    process.start(QString(QV_OUTPUT_DIR) + "/quorvane", arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

TEST(BatchCaptureTest, DrawsTheWorldFromItsViewpointAtTheSize) {
    qvtest::TempDir dir;
    const std::string world = dir.write("box.wrl", apptest::kBoxWorld);
    const std::string out = dir.file("shot.png");
    const CaptureRun run = Capture({"--capture-to", QString::fromStdString(out), "--size",
                                    "160x120", QString::fromStdString(world)});
    if (NoOpenGL(run)) {
        GTEST_SKIP() << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(out));
    ASSERT_EQ(image.size(), QSize(160, 120));
    const QColor centre = image.pixelColor(80, 60);
    EXPECT_GT(centre.red(), 200);  // the emissive red box fills the middle
    EXPECT_LT(centre.green(), 80);
}

TEST(BatchCaptureTest, DrawsWithNoDisplayAtAll) {
    qvtest::TempDir dir;
    const std::string world = dir.write("box.wrl", apptest::kBoxWorld);
    const std::string out = dir.file("shot.png");
    const CaptureRun run = Capture({"--capture-to", QString::fromStdString(out), "--size",
                                    "160x120", QString::fromStdString(world)},
                                   {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(out));
    ASSERT_EQ(image.size(), QSize(160, 120));
    EXPECT_GT(image.pixelColor(80, 60).red(), 200);
    EXPECT_LT(image.pixelColor(5, 5).red(), 60);  // the background around the box
}

// The one frame drawn already shows what a script makes of a sensor that
// sees its box from the start.
TEST(BatchCaptureTest, TheFrameShowsTheAnswerToAVisibilitySensor) {
    qvtest::TempDir dir;
    const std::string world = dir.write("seen.wrl", R"(#VRML V2.0 utf8
Viewpoint { position 0 0 0 }
Transform { translation 0 0 -3 children [
  Shape { appearance Appearance { material DEF Mat Material { diffuseColor 1 0 0 } }
          geometry Box { size 2 2 2 } }
  DEF VS VisibilitySensor { size 2 2 2 } ] }
DEF SC Script {
  eventIn SFBool seen
  eventOut SFColor color
  url "javascript: function seen(v) { if (v) color = new SFColor(0, 0, 1); }"
}
ROUTE VS.isActive TO SC.seen
ROUTE SC.color TO Mat.diffuseColor
)");
    const std::string out = dir.file("shot.png");
    const CaptureRun run = Capture({"--capture-to", QString::fromStdString(out), "--size",
                                    "160x120", QString::fromStdString(world)});
    if (NoOpenGL(run)) {
        GTEST_SKIP() << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const QColor centre = QImage(QString::fromStdString(out)).pixelColor(80, 60);
    EXPECT_GT(centre.blue(), 100);
    EXPECT_LT(centre.red(), 30);
}

TEST(BatchCaptureTest, ABmpTargetIsWrittenAsAWindowsBitmap) {
    qvtest::TempDir dir;
    const std::string world = dir.write("box.wrl", apptest::kBoxWorld);
    const std::string out = dir.file("shot.bmp");
    const CaptureRun run = Capture({"--capture-to", QString::fromStdString(out), "--size",
                                    "160x120", QString::fromStdString(world)});
    if (NoOpenGL(run)) {
        GTEST_SKIP() << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = qvtest::readFile(out);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes[10], 54);  // no colour table before the pixels
    const QImage image(QString::fromStdString(out), "BMP");
    ASSERT_EQ(image.size(), QSize(160, 120));
    EXPECT_GT(image.pixelColor(80, 60).red(), 200);

    const CaptureRun unwritable =
        Capture({"--capture-to", QString::fromStdString(dir.file("no/shot.bmp")),
                 QString::fromStdString(world)});
    EXPECT_EQ(unwritable.status, 3) << unwritable.err;
}

TEST(BatchCaptureTest, AWorldThatCannotLoadSaysWhyAndWritesNothing) {
    qvtest::TempDir dir;
    const std::string out = dir.file("shot.png");
    for (const std::string& world :
         {dir.file("missing.wrl"),
          dir.write("bad.wrl", "#VRML V2.0 utf8\nShape { geometry Box { size 1 1 1 } \n")}) {
        SCOPED_TRACE(world);
        const CaptureRun run =
            Capture({"--capture-to", QString::fromStdString(out), QString::fromStdString(world)});
        if (run.err.find("OpenGL") != std::string::npos) {
            GTEST_SKIP() << run.err;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(world), std::string::npos) << run.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
}

}  // namespace
