// The world search: its parameters, its answers as worlds the engine reads,
// and the addresses its Anchors lead to.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoSearchAction.h>

#include <QString>
#include <regex>

#include "ServerFixture.h"
#include "server/SearchQuery.h"
#include "server/SearchService.h"
#include "support/TempDir.h"
#include "vrml/BrowserFixture.h"
#include "vrml/Engine.h"

namespace {
using servertest::RunningServer;

constexpr const char* kSearch = "/search3d.cgi?action=vrml&stoplimit=40&q=";

std::vector<std::string> anchorUrls(const std::string& world) {
    std::vector<std::string> urls;
    const std::regex anchor("Anchor \\{ url \"([^\"]*)\"");
    for (std::sregex_iterator it(world.begin(), world.end(), anchor), end; it != end; ++it) {
        urls.push_back((*it)[1]);
    }
    return urls;
}

// Parses a world with the engine; returns its number of Anchors, or -1.
int parsedAnchors(const std::string& world) {
    vrml::initEngine();
    SoInput in;
    in.setBuffer(world.data(), world.size());
    SoVRMLGroup* root = SoDB::readAllVRML(&in);
    if (root == nullptr) {
        return -1;
    }
    root->ref();
    SoSearchAction search;
    search.setType(SoVRMLAnchor::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    const int n = search.getPaths().getLength();
    root->unref();
    return n;
}

class Search : public ::testing::Test {
  protected:
    RunningServer server_{servertest::optionsFor(servertest::bundledRoot())};

    std::string get(const std::string& target, int expectStatus = 200) {
        const auto res = server_.client().Get(target);
        EXPECT_TRUE(res);
        if (!res) {
            return {};
        }
        EXPECT_EQ(res->status, expectStatus) << target;
        return res->body;
    }
};

TEST_F(Search, AMatchLeadsToTheWorldOnThisServer) {
    const auto res = server_.client().Get(std::string(kSearch) + "solar");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Type"), "model/vrml");
    EXPECT_EQ(res->body.rfind("#VRML V2.0 utf8\n", 0), 0u);
    const auto urls = anchorUrls(res->body);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "/solar.wrl");
    EXPECT_NE(res->body.find("\"Solar System\""), std::string::npos);
    EXPECT_EQ(parsedAnchors(res->body), 1);
}

TEST_F(Search, TermsAreDecodedAndMatchedWithoutCase) {
    const char* spellings[] = {"Solar%20System", "solar+system", "%53OLAR", "system%20solar",
                               "%20%20solar+%20"};
    for (const char* q : spellings) {
        SCOPED_TRACE(q);
        const auto urls = anchorUrls(get(std::string(kSearch) + q));
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], "/solar.wrl");
    }
}

TEST_F(Search, InfoKeywordsAndFileNamesMatchToo) {
    // "merry-go-round" is only in the carousel's keywords, "clocktower" only in its file name.
    EXPECT_EQ(anchorUrls(get(std::string(kSearch) + "merry-go-round")),
              std::vector<std::string>{"/carousel.wrl"});
    EXPECT_EQ(anchorUrls(get(std::string(kSearch) + "clocktower")),
              std::vector<std::string>{"/clocktower.wrl"});
}

TEST_F(Search, StopLimitBoundsTheResultsAndAllOfThemParse) {
    const std::string all = get("/search3d.cgi?action=vrml&stoplimit=40&q=avatar");
    EXPECT_EQ(anchorUrls(all).size(), 9u);  // eight figures and the parade
    EXPECT_EQ(parsedAnchors(all), 9);
    const std::string three = get("/search3d.cgi?action=vrml&stoplimit=3&q=avatar");
    EXPECT_EQ(anchorUrls(three).size(), 3u);
    EXPECT_EQ(parsedAnchors(three), 3);
    const std::string everything = get("/search3d.cgi?action=vrml&stoplimit=1000&q=");
    EXPECT_GE(parsedAnchors(everything), 26);
}

TEST_F(Search, NoMatchSaysSoInAWorld) {
    const std::string world = get(std::string(kSearch) + "zeppelin");
    EXPECT_TRUE(anchorUrls(world).empty());
    EXPECT_NE(world.find("No world matched \\\"zeppelin\\\""), std::string::npos);
    EXPECT_EQ(parsedAnchors(world), 0);
}

TEST_F(Search, QuotesAndBackslashesInTheTermStayInsideTheText) {
    const std::string world = get(std::string(kSearch) + "%22%5D%7D%20Script%20%7B%5C%0A");
    EXPECT_EQ(parsedAnchors(world), 0);
    EXPECT_EQ(world.find("Script {"), world.find("Script {\\\\"));
}

TEST_F(Search, BadRequestsAnswer400WithAShortText) {
    const char* bad[] = {
        "/search3d.cgi?stoplimit=40&q=solar",
        "/search3d.cgi?action=html&stoplimit=40&q=solar",
        "/search3d.cgi?action=&q=solar",
        "/search3d.cgi?action=vrml&stoplimit=abc&q=solar",
        "/search3d.cgi?action=vrml&stoplimit=0&q=solar",
        "/search3d.cgi?action=vrml&stoplimit=-1&q=solar",
        "/search3d.cgi?action=vrml&stoplimit=1001&q=solar",
        "/search3d.cgi?action=vrml&stoplimit=4x&q=solar",
    };
    for (const char* target : bad) {
        SCOPED_TRACE(target);
        const auto res = server_.client().Get(target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain");
        EXPECT_LT(res->body.size(), 100u);
        EXPECT_EQ(res->body.rfind("Bad request", 0), 0u);
    }
    get("/search3d.cgi?action=vrml&q=" + std::string(300, 'a'), 400);
    get("/search3d.cgi?action=vrml&q=solar");  // stoplimit may be left out
}

// The browser reads the results from the server and its Anchor leads back
// to the same server, whatever host names it.
class SearchInTheBrowser : public qvtest::BrowserFixture {
  protected:
    RunningServer server_{servertest::optionsFor(servertest::bundledRoot())};
};

TEST_F(SearchInTheBrowser, AnAnchorLeadsToTheWorldOnTheServerThatAnswered) {
    for (const std::string& base :
         {server_.base(), "http://localhost:" + std::to_string(server_.port())}) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(load(base + kSearch + "solar"));
        SoSearchAction search;
        search.setType(SoVRMLAnchor::getClassTypeId());
        search.apply(browser->renderRoot());
        ASSERT_NE(search.getPath(), nullptr);
        const auto* anchor = static_cast<SoVRMLAnchor*>(search.getPath()->getTail());
        ASSERT_EQ(anchor->url.getNum(), 1);
        const std::string url = anchor->url[0].getString();
        EXPECT_EQ(url, base + "/solar.wrl");
        EXPECT_TRUE(load(url));
    }
}

TEST(SearchIndex, NewWorldsAreFoundAfterTheIndexAges) {
    qvtest::TempDir root;
    root.write("a.wrl", "#VRML V2.0 utf8\nWorldInfo { title \"Alpha\" }\n");
    auto options = servertest::optionsFor(root.path());
    options.indexTimeToLive = std::chrono::milliseconds(0);
    RunningServer server(options);
    auto client = server.client();
    EXPECT_EQ(anchorUrls(client.Get(std::string(kSearch) + "beta")->body).size(), 0u);
    root.write("sub/b.wrl.gz", "#VRML V2.0 utf8\nWorldInfo { title \"Beta\" }\n");
    EXPECT_EQ(anchorUrls(client.Get(std::string(kSearch) + "beta")->body),
              std::vector<std::string>{"/sub/b.wrl.gz"});
    root.write("a.wrl", "#VRML V2.0 utf8\nWorldInfo { title \"Gamma, renamed\" }\n");
    EXPECT_EQ(anchorUrls(client.Get(std::string(kSearch) + "gamma")->body),
              std::vector<std::string>{"/a.wrl"});
    EXPECT_EQ(client.Get("/search3dXcgi?action=vrml&q=gamma")->status, 404);
}

TEST_F(Search, LinksStayOnThisServerWhateverHostTheClientNames) {
    for (const char* host : {"evil.example", "evil.example:80", "x\" url \"y"}) {
        SCOPED_TRACE(host);
        const auto reply = servertest::rawExchange(
            server_.port(), std::string("GET ") + kSearch + "avatar HTTP/1.1\r\nHost: " + host +
                                "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(servertest::statusOf(reply.bytes), 200);
        EXPECT_EQ(reply.bytes.find("evil"), std::string::npos);
        const auto urls = anchorUrls(reply.bytes);
        ASSERT_EQ(urls.size(), 9u);
        for (const std::string& url : urls) {
            EXPECT_TRUE(std::regex_match(url, std::regex("/[a-z0-9/]+\\.wrl"))) << url;
        }
    }
}

TEST_F(Search, IllFormedUtf8InTheTermIsReplaced) {
    const std::string world = get(std::string(kSearch) + "%ff%fe%c0%80");
    const QByteArray bytes(world.data(), static_cast<qsizetype>(world.size()));
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);  // holds only for valid UTF-8
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_NE(world.find("No world matched \\\"" + fffd + fffd + fffd + fffd + "\\\""),
              std::string::npos);
    EXPECT_EQ(parsedAnchors(world), 0);
}

TEST(SearchParams, DefaultsAndLimits) {
    auto ok = worlds::checkSearch({"vrml", std::nullopt, std::nullopt});
    ASSERT_TRUE(ok.query);
    EXPECT_EQ(ok.query->stopLimit, 40u);
    EXPECT_EQ(ok.query->term, "");
    ok = worlds::checkSearch({"vrml", "1000", "a b"});
    ASSERT_TRUE(ok.query);
    EXPECT_EQ(ok.query->stopLimit, 1000u);
    EXPECT_EQ(ok.query->term, "a b");
    EXPECT_FALSE(worlds::checkSearch({"VRML", "1", "x"}).query);
}

}  // namespace
