#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "vrml/FetcherWait.h"

namespace {

using qvtest::HttpReply;
using qvtest::HttpStream;
using qvtest::HttpTestServer;

const std::string kWorld = "#VRML V2.0 utf8\nGroup {}\n";

// A body that takes about ms to arrive, in pieces.
HttpStream slowStream(int ms) {
    return HttpStream{kWorld, 20 * 1024, -2, 1024, ms / 20};
}

TEST(FetcherLifetime, NeverAnswersFromInsideFetch) {
    qvtest::TempDir dir;
    HttpTestServer server;
    server.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    const std::string addresses[] = {
        dir.write("w.wrl", kWorld),
        dir.file("missing.wrl"),
        server.url("/w.wrl"),
        server.url("/missing.wrl"),
        "",
        "ftp://127.0.0.1/w.wrl",
        "http://",
    };
    vrml::Fetcher fetcher;
    int called = 0;
    for (const auto& address : addresses) {
        fetcher.fetch(address, [&called](const vrml::FetchResult&) { ++called; });
        EXPECT_EQ(called, 0) << address;
    }
    EXPECT_EQ(fetcher.pending(), static_cast<int>(std::size(addresses)));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return called == static_cast<int>(std::size(addresses)); }, 10000));
    EXPECT_EQ(fetcher.pending(), 0);
}

TEST(FetcherLifetime, KeepsTheEventLoopTurningDuringASlowFetch) {
    HttpTestServer server;
    server.onStream("/slow.wrl", slowStream(1000));
    vrml::Fetcher fetcher;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    const vrml::FetchResult r = qvtest::fetchOne(fetcher, server.url("/slow.wrl"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_GE(ticks, 20);  // about 100 in a second; a blocked loop gives 0 or 1
}

TEST(FetcherLifetime, CancelledFetchesNeverAnswer) {
    qvtest::TempDir dir;
    HttpTestServer server;
    server.onStream("/slow.wrl", slowStream(400));
    server.onStream("/slower.wrl", slowStream(3000));
    server.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    vrml::Fetcher fetcher;
    int called = 0;
    auto count = [&called](const vrml::FetchResult&) { ++called; };
    const auto slow = fetcher.fetch(server.url("/slow.wrl"), count);
    const auto quick = fetcher.fetch(server.url("/w.wrl"), count);
    const auto local = fetcher.fetch(dir.write("w.wrl", kWorld), count);
    vrml::Fetcher::Id fromProgress = 0;
    bool progressed = false;
    fromProgress = fetcher.fetch(server.url("/slower.wrl"), count, [&](std::int64_t, std::int64_t) {
        progressed = true;
        fetcher.cancel(fromProgress);
    });
    fetcher.cancel(quick);
    fetcher.cancel(local);
    QTest::qWait(100);
    fetcher.cancel(slow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progressed; }, 5000));
    fetcher.cancel(slow);  // twice is harmless
    EXPECT_EQ(fetcher.pending(), 0);
    QTest::qWait(600);
    EXPECT_EQ(called, 0);

    const auto a = fetcher.fetch(server.url("/slow.wrl"), count);
    const auto b = fetcher.fetch(dir.file("w.wrl"), count);
    EXPECT_NE(a, b);
    fetcher.cancelAll();
    QTest::qWait(600);
    EXPECT_EQ(called, 0);
}

TEST(FetcherLifetime, DestroyingTheFetcherEndsEverythingSilently) {
    qvtest::TempDir dir;
    const std::string local = dir.write("w.wrl", kWorld);
    HttpTestServer server;
    server.onStream("/slow.wrl", slowStream(400));
    int called = 0;
    auto count = [&called](const vrml::FetchResult&) { ++called; };
    {
        vrml::Fetcher fetcher;
        fetcher.fetch(server.url("/slow.wrl"), count, [](std::int64_t, std::int64_t) {});
        QTest::qWait(50);  // the download is under way
        fetcher.fetch(local, count);
        fetcher.fetch(local + ".missing", count);
    }
    QTest::qWait(600);
    EXPECT_EQ(called, 0);
}

TEST(FetcherLifetime, CallbacksMayFetchAgainOrDestroyTheFetcher) {
    qvtest::TempDir dir;
    const std::string local = dir.write("w.wrl", kWorld);
    HttpTestServer server;
    server.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    server.onStream("/slow.wrl", slowStream(400));

    auto fetcher = std::make_unique<vrml::Fetcher>();
    std::string chained;
    fetcher->fetch(server.url("/w.wrl"), [&](const vrml::FetchResult&) {
        fetcher->fetch(local, [&](const vrml::FetchResult& r) { chained = r.data.toStdString(); });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chained.empty(); }, 10000));
    EXPECT_EQ(chained, kWorld);

    int others = 0;
    bool destroyed = false;
    fetcher->fetch(server.url("/slow.wrl"), [&](const vrml::FetchResult&) { ++others; });
    fetcher->fetch(local, [&](const vrml::FetchResult&) {
        fetcher.reset();
        destroyed = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return destroyed; }, 10000));
    QTest::qWait(600);
    EXPECT_EQ(others, 0);

    auto second = std::make_unique<vrml::Fetcher>();
    bool gone = false;
    second->fetch(
        server.url("/slow.wrl"), [](const vrml::FetchResult&) {},
        [&](std::int64_t, std::int64_t) {
            second.reset();
            gone = true;
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone; }, 10000));
}

}  // namespace
