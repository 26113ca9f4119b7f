// Worlds and what they need over real HTTP, from a server on the loopback
// address: arrival, failures, limits, compression, redirects, progress, and
// what stays on screen while another world comes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <chrono>
#include <thread>

#include "BrowserFixture.h"
#include "support/CompressBytes.h"
#include "support/HttpTestServer.h"
#include "support/Images.h"
#include "vrml/BrowserWidget.h"
#include "vrml/load/TextureStore.h"

using Kind = vrml::BrowserEvent::Kind;
using qvtest::HttpReply;
using qvtest::HttpStream;

namespace {

const std::string kHeader = "#VRML V2.0 utf8\n";
const std::string kBox = "Shape { geometry Box { size 2 2 2 } }\n";

std::string kBall() {
    return "Transform { translation 8 0 0 children Shape { geometry Sphere {} } }\n";
}

HttpReply vrmlReply(const std::string& body) {
    return HttpReply{200, "model/vrml", kHeader + body};
}

// A slow answer, so that what comes after it can be told apart.
std::function<HttpReply(const qvtest::HttpRequest&)> late(HttpReply reply, int ms) {
    return [reply, ms](const qvtest::HttpRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return reply;
    };
}

class BrowserNetworkTest : public qvtest::BrowserFixture {
  protected:
    int eventsFor(Kind kind, const std::string& url) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.kind == kind && e.url == url ? 1 : 0;
        }
        return n;
    }

    qvtest::HttpTestServer server;
};

TEST_F(BrowserNetworkTest, InlinesAndImagesArriveBeforeLoadedAndEachImageComesOnce) {
    server.on(
        "/w/world.wrl",
        vrmlReply("Inline { url \"parts/part.wrl\" }\n"
                  "Background { frontUrl \"sky.png\" backUrl \"sky.png\" }\n"
                  "Shape { appearance Appearance { texture ImageTexture { url \"tex.png\" } } "
                  "geometry Box {} }\n"
                  "Shape { appearance Appearance { texture ImageTexture { url \"./tex.png\" } } "
                  "geometry Sphere {} }\n"));
    server.on("/w/parts/part.wrl",
              late(vrmlReply("Transform { translation 20 0 0 children Shape { appearance "
                             "Appearance { texture ImageTexture { url \"../tex.png\" } } "
                             "geometry Box {} } }\n"),
                   200));
    server.on("/w/tex.png",
              late(HttpReply{200, "image/png", qvtest::pngBytes(qRgb(0, 255, 0), 8)}, 300));
    server.on("/w/sky.png",
              late(HttpReply{200, "image/png", qvtest::pngBytes(qRgb(0, 0, 255), 8)}, 300));
    bool allInAtLoaded = false;
    browser->setEventCallback([&](const vrml::BrowserEvent& e) {
        events.push_back(e);
        if (e.kind == Kind::Loaded) {
            auto& store = vrml::TextureStore::instance();
            allInAtLoaded = store.has(server.url("/w/tex.png")) &&
                            store.has(server.url("/w/sky.png")) && browser->boundingBox()[3] > 20;
        }
    });

    ASSERT_TRUE(load(server.url("/w/world.wrl")));
    EXPECT_TRUE(allInAtLoaded);
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 21.0f);
    EXPECT_EQ(server.requestCount("/w/tex.png"), 1);
    EXPECT_EQ(server.requestCount("/w/sky.png"), 1);
    EXPECT_EQ(server.requestCount("/w/parts/part.wrl"), 1);
    EXPECT_EQ(count(Kind::Warning), 0) << last(Kind::Warning)->text;
    EXPECT_FALSE(browser->isBusy());
}

// Two declarations name one file; its texture is found beside it, not
// beside the world that uses its PROTO.
TEST_F(BrowserNetworkTest, AnExternProtoFileComesOnceAndKeepsItsOwnRelativeUrls) {
    server.on("/w.wrl", vrmlReply("EXTERNPROTO A [ ] \"lib/protos.wrl#A\"\n"
                                  "EXTERNPROTO B [ field SFFloat r ] \"lib/protos.wrl#B\"\n"
                                  "A {} Transform { translation 5 0 0 children B { r 2 } }\n"));
    server.on("/lib/protos.wrl",
              vrmlReply("PROTO A [ ] { Shape { appearance Appearance { texture ImageTexture { "
                        "url \"tex.png\" } } geometry Box {} } }\n"
                        "PROTO B [ field SFFloat r 1 ] { Shape { geometry Sphere { radius IS r } "
                        "} }\n"));
    server.on("/lib/tex.png", HttpReply{200, "image/png", qvtest::pngBytes(qRgb(0, 255, 0), 8)});
    ASSERT_TRUE(load(server.url("/w.wrl"))) << last(Kind::Failed)->text;
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 7.0f);
    EXPECT_EQ(server.requestCount("/lib/protos.wrl"), 1);
    EXPECT_EQ(server.requestCount("/lib/tex.png"), 1);
    EXPECT_TRUE(vrml::TextureStore::instance().has(server.url("/lib/tex.png")));
    EXPECT_EQ(count(Kind::Warning), 0) << last(Kind::Warning)->text;
}

// A world from the web reads nothing from this machine; the host may still
// add a local Inline to it.
TEST_F(BrowserNetworkTest, AWorldFromTheWebMayNotNameLocalFiles) {
    const std::string local = "file://" + world("local.wrl", kBall());
    dir.write("lib.wrl", kHeader + "PROTO Ball [ ] { Shape { geometry Sphere { radius 7 } } }\n");
    server.on("/lib.wrl", vrmlReply("PROTO Ball [ ] { Shape { geometry Sphere { radius 3 } } }\n"));
    server.on("/w.wrl", vrmlReply("Inline { url \"" + local +
                                  "\" }\n"
                                  "EXTERNPROTO Ball [ ] [ \"" +
                                  dir.file("lib.wrl") + "#Ball\" \"lib.wrl#Ball\" ]\nBall {}\n"));
    ASSERT_TRUE(load(server.url("/w.wrl")));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 3.0f);  // the Ball from the server, no Inline
    EXPECT_TRUE(warned("a world from the web may not read local files"));

    browser->addNode(browser->createFromString("Inline { url \"" + local + "\" }"));
    EXPECT_TRUE(qvtest::waitUntil([&] { return browser->boundingBox()[3] == 9.0f; }));
}

TEST_F(BrowserNetworkTest, AWorldThatIsNotThereFailsAndThePreviousOneStays) {
    server.on("/good.wrl", vrmlReply(kBox));
    ASSERT_TRUE(load(server.url("/good.wrl")));
    const vrml::BoxRecord box = browser->boundingBox();

    EXPECT_FALSE(load(server.url("/missing.wrl")));
    ASSERT_NE(last(Kind::Failed), nullptr);
    EXPECT_NE(last(Kind::Failed)->text.find("404"), std::string::npos) << last(Kind::Failed)->text;
    EXPECT_EQ(last(Kind::Failed)->url, server.url("/missing.wrl"));
    EXPECT_EQ(browser->url(), server.url("/good.wrl"));
    EXPECT_EQ(browser->boundingBox(), box);
}

TEST_F(BrowserNetworkTest, AMissingInlineOrImageIsAWarningAndTheWorldStillLoads) {
    server.on("/w.wrl",
              vrmlReply(kBox + "Inline { url \"gone.wrl\" }\n"
                               "Shape { appearance Appearance { texture ImageTexture { url "
                               "\"gone.png\" } } geometry Sphere {} }\n"));
    ASSERT_TRUE(load(server.url("/w.wrl")));
    EXPECT_TRUE(warned(server.url("/gone.wrl")));
    EXPECT_TRUE(warned(server.url("/gone.png")));
    EXPECT_NE(browser->boundingBox(), (vrml::BoxRecord{0, 0, 0, 0, 0, 0}));
}

TEST_F(BrowserNetworkTest, AStalledServerFailsAfterTheLimitWhileTheEventLoopRuns) {
    vrml::BrowserSettings s;
    s.fetch.connectTimeoutMs = 400;
    s.fetch.stallTimeoutMs = 400;
    make(s);
    server.onStall("/headers-only.wrl", qvtest::HttpStall::HeadersOnly);
    server.onStall("/silent.wrl", qvtest::HttpStall::NoAnswer);
    for (const char* path : {"/headers-only.wrl", "/silent.wrl"}) {
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(load(server.url(path), 5000)) << path;
        ASSERT_NE(last(Kind::Failed), nullptr) << path;
        EXPECT_FALSE(last(Kind::Failed)->text.empty());
        EXPECT_GE(clock.elapsed(), 350) << path;
        EXPECT_GE(ticks, 8) << path;
    }
}

TEST_F(BrowserNetworkTest, AnAnswerOverTheSizeLimitFails) {
    vrml::BrowserSettings s;
    s.fetch.maxBytes = 64 * 1024;
    make(s);
    server.onStream("/big.wrl", HttpStream{kHeader + kBox, 256 * 1024, -2, 16 * 1024, 0});
    EXPECT_FALSE(load(server.url("/big.wrl")));
    ASSERT_NE(last(Kind::Failed), nullptr);
    EXPECT_NE(last(Kind::Failed)->text.find("64 KB"), std::string::npos)
        << last(Kind::Failed)->text;
}

TEST_F(BrowserNetworkTest, CompressedWorldsLoad) {
    const std::string world = kHeader + kBox;
    server.on("/w.wrl.gz", HttpReply{200, "application/gzip", qvtest::gzipBytes(world)});
    server.onGzipEncoded("/encoded.wrl", "model/vrml", world);
    server.on("/w.wrl.bz2", HttpReply{200, "application/x-bzip2", qvtest::bzip2Bytes(world)});
    for (const char* path : {"/w.wrl.gz", "/encoded.wrl", "/w.wrl.bz2"}) {
        ASSERT_TRUE(load(server.url(path))) << path << ": " << last(Kind::Failed)->text;
        EXPECT_FLOAT_EQ(browser->boundingBox()[3], 1.0f) << path;
    }
}

TEST_F(BrowserNetworkTest, ARedirectLoadsAndRelativeUrlsStartWhereTheWorldWasFound) {
    server.onRedirect("/go", "/sub/w.wrl");
    server.on("/sub/w.wrl", vrmlReply("Inline { url \"part.wrl\" }\n"));
    server.on("/sub/part.wrl", vrmlReply(kBox));
    ASSERT_TRUE(load(server.url("/go")));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 1.0f);
    EXPECT_EQ(count(Kind::Warning), 0) << last(Kind::Warning)->text;
}

TEST_F(BrowserNetworkTest, ProgressTellsBytesReceivedAndTotal) {
    const std::string world = kHeader + kBox;
    const std::int64_t fill = 300 * 1024;
    server.onStream("/w.wrl", HttpStream{world, fill, -2, 32 * 1024, 10});
    ASSERT_TRUE(load(server.url("/w.wrl")));
    std::vector<const vrml::BrowserEvent*> progress;
    for (const auto& e : events) {
        if (e.kind == Kind::Progress) {
            progress.push_back(&e);
        }
    }
    const auto size = static_cast<std::int64_t>(world.size()) + fill;
    ASSERT_GE(progress.size(), 2u);
    for (const auto* p : progress) {
        EXPECT_EQ(p->total, size);
        EXPECT_EQ(p->url, server.url("/w.wrl"));
    }
    EXPECT_EQ(progress.back()->received, size);
}

TEST_F(BrowserNetworkTest, ThePreviousWorldStaysUntilTheNextIsReady) {
    server.on("/first.wrl", vrmlReply(kBox));
    server.onStream("/slow.wrl", HttpStream{kHeader + "Shape { geometry Sphere { radius 5 } }\n",
                                            64 * 1024, -2, 8 * 1024, 60});
    ASSERT_TRUE(load(server.url("/first.wrl")));
    const vrml::BoxRecord box = browser->boundingBox();
    browser->load(server.url("/slow.wrl"));
    qvtest::runFor(150);
    EXPECT_TRUE(browser->isLoading());
    EXPECT_EQ(browser->url(), server.url("/first.wrl"));
    EXPECT_EQ(browser->boundingBox(), box);
    ASSERT_TRUE(qvtest::waitUntil([&] { return count(Kind::Loaded) == 2; }));
    EXPECT_EQ(browser->url(), server.url("/slow.wrl"));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 5.0f);
}

TEST_F(BrowserNetworkTest, StartingAnotherLoadDropsTheFirstOnesResult) {
    server.onStream("/slow.wrl", HttpStream{kHeader + kBox, 32 * 1024, -2, 8 * 1024, 50});
    server.on("/slow-inline.wrl", vrmlReply("Inline { url \"late-part.wrl\" }\n"));
    server.on("/late-part.wrl", late(vrmlReply("Shape { geometry Sphere { radius 9 } }"), 300));
    server.on("/next.wrl", vrmlReply("Shape { geometry Sphere { radius 2 } }\n"));

    browser->load(server.url("/slow.wrl"));
    qvtest::runFor(60);
    ASSERT_TRUE(load(server.url("/next.wrl")));
    // A world shown while its Inline still comes: the Inline never lands in the next one.
    browser->load(server.url("/slow-inline.wrl"));
    ASSERT_TRUE(
        qvtest::waitUntil([&] { return browser->url() == server.url("/slow-inline.wrl"); }));
    ASSERT_TRUE(load(server.url("/next.wrl")));
    qvtest::runFor(600);

    for (const char* path : {"/slow.wrl", "/slow-inline.wrl"}) {
        EXPECT_EQ(eventsFor(Kind::Loaded, server.url(path)), 0) << path;
        EXPECT_EQ(eventsFor(Kind::Failed, server.url(path)), 0) << path;
    }
    EXPECT_EQ(eventsFor(Kind::UrlChanged, server.url("/slow.wrl")), 0);
    EXPECT_EQ(browser->url(), server.url("/next.wrl"));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 2.0f);
}

// The pictures themselves: a texture and a sky from the server, as drawn.
TEST_F(BrowserNetworkTest, TexturesAndSkyImagesFromTheServerAreDrawn) {
    if (!vrml::BrowserWidget::openGLAvailable()) {
        GTEST_SKIP() << "no OpenGL display here";
    }
    constexpr int kSize = 120;
    QWidget window;
    window.resize(kSize, kSize);
    auto* widget = new vrml::BrowserWidget(*browser, &window);
    widget->setGeometry(0, 0, kSize, kSize);
    window.show();
    server.on("/w.wrl", vrmlReply("Viewpoint { position 0 0 3 }\n"
                                  "Background { frontUrl \"sky.png\" backUrl \"sky.png\" "
                                  "leftUrl \"sky.png\" rightUrl \"sky.png\" topUrl \"sky.png\" "
                                  "bottomUrl \"sky.png\" }\n"
                                  "Shape { appearance Appearance { texture ImageTexture { url "
                                  "\"tex.png\" } } geometry Box { size 0.6 0.6 0.6 } }\n"));
    server.on("/tex.png", HttpReply{200, "image/png", qvtest::pngBytes(qRgb(0, 255, 0), 8)});
    server.on("/sky.png", HttpReply{200, "image/png", qvtest::pngBytes(qRgb(0, 0, 255), 8)});
    ASSERT_TRUE(load(server.url("/w.wrl")));
    qvtest::runFor(100);
    const QImage img = widget->grabPixels().convertToFormat(QImage::Format_RGB32);
    const QRgb centre = img.pixel(kSize / 2, kSize / 2);
    const QRgb corner = img.pixel(3, 3);
    EXPECT_GT(qGreen(centre), 100);
    EXPECT_LT(qRed(centre), 60);
    EXPECT_GT(qBlue(corner), 150);
    EXPECT_LT(qGreen(corner), 60);
}

}  // namespace
