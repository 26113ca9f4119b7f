// Answers over http kept in the cache folder: a revisit asks the server only
// what the cache headers leave open, and the folder keeps to its size.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <atomic>

#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "vrml/FetcherWait.h"

namespace {

using qvtest::HttpReply;
using qvtest::HttpRequest;
using qvtest::HttpTestServer;

const std::string kWorld = "#VRML V2.0 utf8\nShape { geometry Box {} }\n";

qint64 FolderBytes(const std::string& folder) {
    qint64 total = 0;
    QDirIterator it(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        total += QFileInfo(it.next()).size();
    }
    return total;
}

TEST(FetcherCache, ARevisitAsksOnlyWhatTheCacheHeadersLeaveOpen) {
    const qvtest::TempDir dir;
    HttpTestServer server;
    std::atomic<int> validatedBodies{0};
    server.on("/fresh.wrl",
              HttpReply{200, "model/vrml", kWorld, {{"Cache-Control", "max-age=600"}}});
    server.on("/validated.wrl", [&](const HttpRequest& request) {
        if (request.header("If-None-Match") == "\"v1\"") {
            return HttpReply{304, "model/vrml", "", {{"ETag", "\"v1\""}}};
        }
        ++validatedBodies;
        return HttpReply{
            200, "model/vrml", kWorld, {{"ETag", "\"v1\""}, {"Cache-Control", "no-cache"}}};
    });
    server.on("/unstored.wrl",
              HttpReply{200, "model/vrml", kWorld, {{"Cache-Control", "no-store"}}});
    server.on("/plain.wrl", HttpReply{200, "model/vrml", kWorld});
    const std::vector<std::string> urls = {server.url("/fresh.wrl"), server.url("/validated.wrl"),
                                           server.url("/unstored.wrl"), server.url("/plain.wrl")};
    vrml::FetchLimits limits = qvtest::quickLimits();
    limits.cacheFolder = dir.file("cache");
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        vrml::Fetcher fetcher(limits);  // a new one each time: what is kept is on disk
        const auto results = qvtest::fetchAll(fetcher, urls);
        for (const auto& r : results) {
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.data.toStdString(), kWorld) << r.address;
        }
    }
    EXPECT_EQ(server.requestCount("/fresh.wrl"), 1);
    EXPECT_EQ(server.requestCount("/validated.wrl"), 2);  // asked again, the body not sent
    EXPECT_EQ(validatedBodies.load(), 1);
    EXPECT_EQ(server.requestCount("/unstored.wrl"), 2);
    EXPECT_EQ(server.requestCount("/plain.wrl"), 2);  // nothing says it stays fresh
}

TEST(FetcherCache, TheFolderKeepsToItsSizeAndWithoutOneNothingIsKept) {
    const qvtest::TempDir dir;
    HttpTestServer server;
    const std::string big(600 * 1024, ' ');
    server.on(
        "/big.wrl",
        HttpReply{
            200, "model/vrml", "#VRML V2.0 utf8\n" + big, {{"Cache-Control", "max-age=600"}}});
    server.on("/small.wrl",
              HttpReply{200, "model/vrml", kWorld, {{"Cache-Control", "max-age=600"}}});
    vrml::FetchLimits limits = qvtest::quickLimits();
    limits.cacheFolder = dir.file("cache");
    limits.cacheMaxBytes = 256 * 1024;
    vrml::Fetcher fetcher(limits);
    for (int visit = 1; visit <= 2; ++visit) {
        for (const char* path : {"/big.wrl", "/small.wrl"}) {
            ASSERT_TRUE(qvtest::fetchOne(fetcher, server.url(path)).ok) << path;
        }
    }
    EXPECT_EQ(server.requestCount("/big.wrl"), 2);  // larger than the whole cache
    EXPECT_EQ(server.requestCount("/small.wrl"), 1);
    EXPECT_LE(FolderBytes(dir.file("cache")), limits.cacheMaxBytes);

    vrml::Fetcher uncached(qvtest::quickLimits());
    for (int visit = 1; visit <= 2; ++visit) {
        ASSERT_TRUE(qvtest::fetchOne(uncached, server.url("/small.wrl")).ok);
    }
    EXPECT_EQ(server.requestCount("/small.wrl"), 3);
}

}  // namespace
