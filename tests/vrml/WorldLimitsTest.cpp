// What one world may take in all: its files fetched once and shared, one
// budget of bytes for all of them, and limits on its nodes, triangles,
// depth and Inlines that hold with every Inline counted where it is used.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BrowserFixture.h"
#include "support/HttpTestServer.h"
#include "support/Images.h"
#include "vrml/load/TextureStore.h"

using Kind = vrml::BrowserEvent::Kind;
using qvtest::HttpReply;
using qvtest::HttpStream;

namespace {

const std::string kHeader = "#VRML V2.0 utf8\n";
const std::string kBox = "Shape { geometry Box { } }\n";

HttpReply vrmlReply(const std::string& body) {
    return HttpReply{200, "model/vrml", kHeader + body};
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// Inlines side by side, each naming the file of its index modulo `files`.
std::string inlinesOf(int count, const std::string& prefix, int files = 1) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string name = files == 1 ? prefix : prefix + std::to_string(i % files);
        out += "Transform { translation " + std::to_string(i) + " 0 0 children Inline { url \"" +
               name + ".wrl\" } }\n";
    }
    return out;
}

// One Inline of part.wrl, used 2^levels times through USEs of Groups.
std::string doubledInline(int levels) {
    std::string doubled = "DEF A0 Inline { url \"part.wrl\" }\n";
    for (int i = 1; i <= levels; ++i) {
        const std::string prev = "A" + std::to_string(i - 1);
        doubled = "DEF A" + std::to_string(i) + " Group { children [ " + doubled + " USE " + prev +
                  " ] }\n";
    }
    return doubled;
}

class WorldLimitsTest : public qvtest::BrowserFixture {
  protected:
    qvtest::HttpTestServer server;
};

TEST_F(WorldLimitsTest, InlinesAndTheirExternProtosComeOncePerWorld) {
    server.on("/w.wrl", vrmlReply(inlinesOf(300, "part") + "Inline { url \"other.wrl\" }\n"));
    server.on("/part.wrl", vrmlReply("EXTERNPROTO B [ ] \"lib.wrl#B\"\nB { }\n"));
    server.on("/other.wrl", vrmlReply("EXTERNPROTO B [ ] \"lib.wrl#B\"\nB { }\n"));
    server.on("/lib.wrl",
              vrmlReply("PROTO B [ ] { Shape { geometry Box { size 0.5 0.5 0.5 } } }\n"));
    ASSERT_TRUE(load(server.url("/w.wrl"))) << last(Kind::Failed)->text;
    EXPECT_EQ(server.requestCount("/part.wrl"), 1);
    EXPECT_EQ(server.requestCount("/lib.wrl"), 1);
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 299.25f);  // the last of the 300 is drawn
    EXPECT_EQ(count(Kind::Warning), 0) << last(Kind::Warning)->text;

    ASSERT_TRUE(load(server.url("/w.wrl")));  // another world fetches anew
    EXPECT_EQ(server.requestCount("/part.wrl"), 2);
}

// A chunked answer that never ends, a compressed one that would never stop
// growing, and several answers that are each within the limit of one file
// but not together.
TEST_F(WorldLimitsTest, OneBudgetHoldsAllFilesOfAWorldTogether) {
    vrml::BrowserSettings s;
    s.fetch.maxBytes = 4 * 1024 * 1024;
    s.maxWorldBytes = 6 * 1024 * 1024;
    make(s);
    server.onStream("/endless.wrl", HttpStream{kHeader, 1LL << 40, -1, 64 * 1024, 0});
    server.onGzipEncoded("/bomb.wrl", "model/vrml", kHeader + std::string(64 << 20, ' '));
    EXPECT_FALSE(load(server.url("/endless.wrl")));
    EXPECT_NE(last(Kind::Failed)->text.find("larger than 4 MB"), std::string::npos)
        << last(Kind::Failed)->text;
    EXPECT_FALSE(load(server.url("/bomb.wrl")));
    EXPECT_NE(last(Kind::Failed)->text.find("larger than 4 MB"), std::string::npos)
        << last(Kind::Failed)->text;

    server.onStream("/big.wrl", HttpStream{kHeader + kBox, 3 * 1024 * 1024, -2, 64 * 1024, 0});
    server.on("/w.wrl",
              vrmlReply(kBox + "Inline { url \"big.wrl?1\" }\nInline { url \"big.wrl?2\" }\n"
                               "Inline { url \"big.wrl?3\" }\n"));
    ASSERT_TRUE(load(server.url("/w.wrl")));
    EXPECT_TRUE(warned("the world's files together are larger than 6 MB"));
    EXPECT_NE(browser->boundingBox(), (vrml::BoxRecord{0, 0, 0, 0, 0, 0}));
}

// An answer the disk cache gives, fresh or after the server said it has not
// changed, counts in the budget as one from the network does.
TEST_F(WorldLimitsTest, AnswersFromTheCacheCountInTheBudget) {
    const std::string big = kHeader + kBox + std::string(1536 * 1024, ' ');
    struct Kept {
        qvtest::HttpHeaders headers;
        int requests;  // of the file both worlds name, by the two loads
    };
    const std::vector<Kept> kept = {
        {{{"Cache-Control", "max-age=600"}}, 1},
        {{{"ETag", "\"v1\""}, {"Cache-Control", "no-cache"}}, 2},
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        const int before = server.requestCount("/big1.wrl");
        vrml::BrowserSettings s;
        s.maxWorldBytes = 2 * 1024 * 1024;
        s.fetch.cacheFolder = dir.file("cache" + std::to_string(i));
        make(s);
        const qvtest::HttpHeaders headers = kept[i].headers;
        for (const char* path : {"/big1.wrl", "/big2.wrl"}) {
            server.on(path, [big, headers](const qvtest::HttpRequest& request) {
                if (request.header("If-None-Match") == "\"v1\"") {
                    return HttpReply{304, "model/vrml", "", headers};
                }
                return HttpReply{200, "model/vrml", big, headers};
            });
        }
        server.on("/one.wrl", vrmlReply("Inline { url \"big1.wrl\" }\n"));
        server.on("/two.wrl",
                  vrmlReply("Inline { url \"big1.wrl\" }\nInline { url \"big2.wrl\" }\n"));
        ASSERT_TRUE(load(server.url("/one.wrl")));
        EXPECT_EQ(count(Kind::Warning), 0) << last(Kind::Warning)->text;
        ASSERT_TRUE(load(server.url("/two.wrl")));
        EXPECT_TRUE(warned("the world's files together are larger than 2 MB"));
        EXPECT_EQ(server.requestCount("/big1.wrl") - before, kept[i].requests);
    }
}

TEST_F(WorldLimitsTest, AWorldFromTheWebNamesNoLocalImage) {
    const std::string local = dir.write("local.png", qvtest::pngBytes(qRgb(255, 0, 0), 8));
    server.on("/tex.png", HttpReply{200, "image/png", qvtest::pngBytes(qRgb(0, 255, 0), 8)});
    server.on(
        "/w.wrl",
        vrmlReply("Shape { appearance Appearance { texture ImageTexture { url \"file://" + local +
                  "\" } } geometry Box { } }\n"
                  "Background { frontUrl \"file://" +
                  local +
                  "\" }\n"
                  "Shape { appearance Appearance { texture ImageTexture { url \"tex.png\" } } "
                  "geometry Sphere { } }\n"));
    ASSERT_TRUE(load(server.url("/w.wrl")));
    EXPECT_TRUE(
        warned("Image file://" + local + ": a world from the web may not read local files"));
    EXPECT_FALSE(vrml::TextureStore::instance().has("file://" + local));
    EXPECT_TRUE(vrml::TextureStore::instance().has(server.url("/tex.png")));
}

// One Inline used 2^12 times through USEs brings its nodes each time.
TEST_F(WorldLimitsTest, AnInlineCountsWhereverItIsUsed) {
    vrml::BrowserSettings s;
    s.maxNodes = 20000;
    make(s);
    dir.write("part.wrl", kHeader + repeat(kBox, 4));
    ASSERT_TRUE(load(world("w.wrl", kBox + doubledInline(12))));
    EXPECT_TRUE(warned("part.wrl skipped: the world would have more than 20000 nodes"));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 1.0f);  // the Box alone

    ASSERT_TRUE(load(world("few.wrl", inlinesOf(200, "part"))));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 200.0f);  // 200 x 9 nodes fit
}

// Refused where it would pass a limit, the document is shown by an Inline
// that comes later: what it holds runs once it is in the world.
TEST_F(WorldLimitsTest, ADocumentShownAfterARefusalRuns) {
    vrml::BrowserSettings s;
    s.maxNodes = 20000;
    make(s);
    server.on("/part.wrl", vrmlReply(kBox + "Script { url \"javascript: function initialize() { "
                                            "print('part runs'); }\" }\n"));
    const HttpReply later = vrmlReply(
        "Transform { translation 4 0 0 children Inline { url "
        "\"part.wrl\" } }\n");
    server.on("/later.wrl", [later](const qvtest::HttpRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return later;
    });
    server.on("/w.wrl", vrmlReply(doubledInline(12) + "Inline { url \"later.wrl\" }\n"));
    ASSERT_TRUE(load(server.url("/w.wrl")));
    EXPECT_TRUE(warned("part.wrl skipped: the world would have more than 20000 nodes"));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 5.0f);
    EXPECT_EQ(server.requestCount("/part.wrl"), 1);
    int runs = 0;
    for (const auto& e : events) {
        runs += e.kind == Kind::Message && e.text == "part runs" ? 1 : 0;
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(WorldLimitsTest, WorldsOverALimitAreRefusedWithTheLimitNamed) {
    vrml::BrowserSettings s;
    s.maxTriangles = 100;
    s.maxInlines = 3;
    make(s);
    EXPECT_FALSE(load(world("grid.wrl",
                            "Shape { geometry ElevationGrid { xDimension 20 "
                            "zDimension 20 height [ " +
                                repeat("0 ", 400) + "] } }\n")));
    EXPECT_NE(last(Kind::Failed)->text.find("the world would have more than 100 triangles"),
              std::string::npos)
        << last(Kind::Failed)->text;

    for (int i = 0; i < 5; ++i) {
        dir.write("p" + std::to_string(i) + ".wrl", kHeader + kBox);
    }
    ASSERT_TRUE(load(world("w.wrl", inlinesOf(5, "p", 5))));
    EXPECT_TRUE(warned("skipped: the world has more than 3 Inlines"));
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 3.0f);  // the first three
}

// Loaded side by side, two files that inline each other would each be
// shown inside the other: the link that would close the loop is refused.
TEST_F(WorldLimitsTest, SharedInlinesNeverMakeALoop) {
    server.on("/x.wrl", vrmlReply(kBox + "Inline { url \"y.wrl\" }\n"));
    // y comes later, so that x has its scene when y asks for it.
    const HttpReply y =
        vrmlReply("Transform { translation 4 0 0 children Inline { url \"x.wrl\" } }\n");
    server.on("/y.wrl", [y](const qvtest::HttpRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return y;
    });
    server.on("/w.wrl", vrmlReply("Inline { url \"x.wrl\" }\nInline { url \"y.wrl\" }\n"));
    ASSERT_TRUE(load(server.url("/w.wrl")));
    EXPECT_TRUE(warned("include itself"));
    EXPECT_EQ(server.requestCount("/x.wrl"), 1);
    EXPECT_EQ(server.requestCount("/y.wrl"), 1);
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 5.0f);
}

}  // namespace
