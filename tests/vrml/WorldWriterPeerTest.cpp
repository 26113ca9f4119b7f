// Saved worlds read back the same elsewhere: a peer VRML browser on this
// machine finds the same named nodes and ROUTEs and draws a picture; worlds
// of the corpus come back from a saved copy with the same scene.
#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <set>

#include "WorldWriterFixture.h"

namespace {

using qvtest::expectSameScene;

constexpr const char* kPeer = "view3dscene";
constexpr int kPeerTimeoutMs = 60000;

constexpr const char* kPeerWorld = R"(
DEF Entry Viewpoint { position 0 0 12 description "Entry" }
PROTO Fader [ exposedField SFColor color 1 0 0 exposedField MFString tex "tex/a.png" ] {
  Shape {
    appearance Appearance {
      material DEF Mat Material { diffuseColor IS color }
      texture ImageTexture { url IS tex }
    }
    geometry Box { size 3 3 3 }
  }
  DEF Clock TimeSensor { loop TRUE }
  DEF Fade ScalarInterpolator { key [0 1] keyValue [0 0.5] }
  ROUTE Clock.fraction_changed TO Fade.set_fraction
  ROUTE Fade.value_changed TO Mat.set_transparency
}
DEF Left Transform { translation -3 0 0 children DEF One Fader { color 1 1 0 } }
DEF Right Transform { translation 3 0 0 children USE One }
DEF Spin TimeSensor { cycleInterval 4 loop TRUE }
DEF Turn OrientationInterpolator { key [0 1] keyValue [0 1 0 0, 0 1 0 3.14] }
ROUTE Spin.fraction_changed TO Turn.set_fraction
ROUTE Turn.value_changed TO Right.set_rotation
)";

std::set<std::string> defNames(const std::string& text) {
    static const QRegularExpression def(R"(DEF\s+(\S+))");
    std::set<std::string> names;
    auto it = def.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        names.insert(it.next().captured(1).toStdString());
    }
    return names;
}

int routeCount(const std::string& text) {
    return static_cast<int>(QString::fromStdString(text).count(QRegularExpression(R"(\bROUTE\s)")));
}

// The peer's exit code and what it wrote.
struct PeerRun {
    int exitCode = -1;
    std::string out;
};

PeerRun runPeer(const QString& program, const QStringList& arguments) {
    QProcess peer;
    peer.start(program, arguments);
    PeerRun run;
    if (peer.waitForFinished(kPeerTimeoutMs) && peer.exitStatus() == QProcess::NormalExit) {
        run.exitCode = peer.exitCode();
    }
    run.out = peer.readAllStandardOutput().toStdString();
    return run;
}

// Whether some pixel has the red of the texture (the material is yellow).
bool showsTheTexture(const QImage& image) {
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                return true;
            }
        }
    }
    return false;
}

class WorldWriterPeerTest : public qvtest::WorldWriterFixture {};

TEST_F(WorldWriterPeerTest, APeerBrowserReadsTheSavedScene) {
    const QString peer = QStandardPaths::findExecutable(kPeer);
    if (peer.isEmpty()) {
        GTEST_SKIP() << kPeer << " is not installed";
    }
    dir.write("tex/a.png", qvtest::pngBytes(qRgb(255, 0, 0)));
    ASSERT_TRUE(loadAll(world("peer.wrl", kPeerWorld)));
    const std::string path = folder("out") + "/saved.wrl";
    const std::string text = save(path);

    const PeerRun read = runPeer(peer, {QString::fromStdString(path), "--write"});
    ASSERT_EQ(read.exitCode, 0);
    EXPECT_EQ(defNames(read.out), defNames(text)) << read.out;
    EXPECT_EQ(routeCount(read.out), routeCount(text)) << read.out;
    EXPECT_EQ(routeCount(text), 4);

    if (!QProcessEnvironment::systemEnvironment().contains("DISPLAY")) {
        GTEST_SKIP() << "no display for the peer's picture";
    }
    const QString shot = QString::fromStdString(dir.file("shot.png"));
    ASSERT_EQ(runPeer(peer, {QString::fromStdString(path), "--screenshot", "0", shot}).exitCode, 0);
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(showsTheTexture(picture));  // drawn, and its image found from out/
}

// The corpus folder ($QUORVANE_CORPUS, else shared/corpus beside the source tree).
std::string corpusFolder() {
    const char* env = std::getenv("QUORVANE_CORPUS");
    return env != nullptr ? std::string(env) : qvtest::sourcePath("../shared/corpus");
}

TEST_F(WorldWriterPeerTest, CorpusWorldsComeBackFromASavedCopy) {
    const char* worlds[] = {
        "castle-demo-models/vrml_2/kings_head.wrl",                   // textures
        "castle-demo-models/bump_mapping/room_for_parallax.wrl",      // textures
        "castle-demo-models/prototypes/proto_nodes_by_external.wrl",  // EXTERNPROTO
        "freewrl-tests/freewrl/tests/H-Anim/dilbert_005.wrl",         // PROTOs
        "openvrml/models/snoman.wrl",                                 // animation
        "freewrl-tests/freewrl/tests/4.wrl",                          // animation
    };
    const std::string corpus = corpusFolder();
    if (!QFileInfo(QString::fromStdString(corpus)).isDir()) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    int n = 0;
    for (const char* name : worlds) {
        SCOPED_TRACE(name);
        make({});
        ASSERT_TRUE(loadAll(corpus + "/" + name));
        const Shown before = shown();
        const std::size_t missing = warnings().size();
        const std::string copy = dir.file("copy" + std::to_string(n++) + ".wrl");
        save(copy);
        ASSERT_TRUE(reload(copy));
        expectSameScene(shown(), before);
        EXPECT_LE(warnings().size(), missing);  // its files resolve from the copy's place
    }
}

}  // namespace
