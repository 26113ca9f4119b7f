// What the server refuses to wait for or to read: oversized requests, slow
// and idle clients, other methods; and that it serves many clients at once.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "support/TempDir.h"

namespace {
using namespace std::chrono_literals;
using servertest::rawExchange;
using servertest::RunningServer;
using servertest::statusOf;

constexpr const char* kEnd = "\r\nHost: x\r\nConnection: close\r\n\r\n";

class Limits : public ::testing::Test {
  protected:
    static worlds::WorldServer::Options quick() {
        auto o = servertest::optionsFor(servertest::bundledRoot());
        o.readTimeout = 300ms;
        o.requestTimeout = 800ms;
        o.keepAliveTimeout = 400ms;
        return o;
    }
    RunningServer server_{quick()};
};

TEST_F(Limits, OversizedRequestLineAnswers414) {
    const auto reply =
        rawExchange(server_.port(), "GET /" + std::string(5000, 'a') + " HTTP/1.1" + kEnd);
    EXPECT_EQ(statusOf(reply.bytes), 414);
    EXPECT_TRUE(reply.closedByServer);
    // A line that never ends is cut off at the limit too.
    const auto endless = rawExchange(server_.port(), "GET /" + std::string(200000, 'a'));
    EXPECT_EQ(statusOf(endless.bytes), 414);
    EXPECT_TRUE(endless.closedByServer);
}

TEST_F(Limits, OversizedHeadersAnswer431) {
    const std::string one = "GET /hud.wrl HTTP/1.1\r\nX-Big: " + std::string(20000, 'b') + kEnd;
    std::string many = "GET /hud.wrl HTTP/1.1\r\n";
    for (int i = 0; i < 1000; ++i) {
        many += "X-H" + std::to_string(i) + ": some value\r\n";
    }
    many += kEnd;
    for (const std::string& request : {one, many}) {
        const auto reply = rawExchange(server_.port(), request);
        EXPECT_EQ(statusOf(reply.bytes), 431);
        EXPECT_TRUE(reply.closedByServer);
    }
    // Just under the limits is fine.
    const auto fine = rawExchange(
        server_.port(), "GET /hud.wrl HTTP/1.1\r\nX-Ok: " + std::string(8000, 'c') + kEnd);
    EXPECT_EQ(statusOf(fine.bytes), 200);
}

TEST_F(Limits, AClientThatStallsIsCutOff) {
    const auto reply = rawExchange(server_.port(), "GET /hud.wrl HTTP/1.1\r\nHost: x\r\n", 5000ms);
    EXPECT_EQ(statusOf(reply.bytes), 408);
    EXPECT_TRUE(reply.closedByServer);
    EXPECT_LT(reply.elapsed, 2000ms);
}

TEST_F(Limits, AClientThatTricklesIsCutOffAtTheRequestDeadline) {
    // One byte every 100 ms never trips the 300 ms read limit, but the whole
    // head must arrive within 800 ms.
    const std::string request =
        std::string("GET /hud.wrl HTTP/1.1\r\nX-Slow: ") + std::string(40, 's') + kEnd;
    const auto reply = servertest::trickle(server_.port(), request, 100ms);
    EXPECT_EQ(statusOf(reply.bytes), 408);
    EXPECT_TRUE(reply.closedByServer);
    EXPECT_LT(reply.elapsed, 2000ms);
}

TEST_F(Limits, IdleKeepAliveConnectionsAreClosed) {
    const auto reply =
        rawExchange(server_.port(), "GET /hud.wrl HTTP/1.1\r\nHost: x\r\n\r\n", 5000ms);
    EXPECT_EQ(statusOf(reply.bytes), 200);
    EXPECT_TRUE(reply.closedByServer);
    EXPECT_LT(reply.elapsed, 2000ms);
    const auto silent = rawExchange(server_.port(), "", 5000ms);
    EXPECT_TRUE(silent.closedByServer);
    EXPECT_TRUE(silent.bytes.empty());
}

TEST_F(Limits, OnlyGetAndHeadAreServed) {
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        SCOPED_TRACE(method);
        const std::string body = "hello";
        const auto reply =
            rawExchange(server_.port(),
                        std::string(method) +
                            " /hud.wrl HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n" + body);
        EXPECT_EQ(statusOf(reply.bytes), 405);
        EXPECT_NE(reply.bytes.find("Allow: GET, HEAD\r\n"), std::string::npos);
        EXPECT_TRUE(reply.closedByServer);
    }
    EXPECT_EQ(
        statusOf(rawExchange(server_.port(), std::string("BREW /hud.wrl HTTP/1.1") + kEnd).bytes),
        400);
    EXPECT_EQ(statusOf(rawExchange(server_.port(), "nonsense\r\n\r\n").bytes), 400);
}

TEST(KeepAlive, KeptAliveClosedAndPipelinedRequests) {
    auto options = servertest::optionsFor(servertest::bundledRoot());
    options.keepAliveTimeout = 5s;
    RunningServer server(options);
    const std::string get = "GET /hud.wrl HTTP/1.1\r\nHost: x\r\n\r\n";
    const struct {
        std::string request;
        std::vector<int> statuses;
        bool closed;
    } cases[] = {
        {get + get + "GET /nothing.wrl HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         {200, 200, 404},
         true},
        {"GET /hud.wrl HTTP/1.0\r\n\r\n", {200}, true},
        {"GET /hud.wrl HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", {200}, false},
        {"GET /hud.wrl HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" + get, {413}, true},
        {"GET /hud.wrl HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", {413}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Long enough for every answer, shorter than the keep-alive time.
        const auto reply = rawExchange(server.port(), c.request, 2s);
        std::vector<int> statuses;
        for (size_t at = reply.bytes.find("HTTP/1.1 "); at != std::string::npos;
             at = reply.bytes.find("HTTP/1.1 ", at + 1)) {
            statuses.push_back(statusOf(reply.bytes.substr(at)));
        }
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(reply.closedByServer, c.closed);
    }
}

// The file descriptors for n connections, both ends in this process.
bool roomForConnections(size_t n) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur >= 2 * n + 200;
}

TEST(Concurrency, ManyKeepAliveClientsAreServedAtOnce) {
    RunningServer server(servertest::optionsFor(servertest::bundledRoot()));
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 80; ++c) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_keep_alive(true);
            for (int i = 0; i < 10; ++i) {
                const auto res =
                    client.Get(i % 2 ? "/hud.wrl" : "/search3d.cgi?action=vrml&q=garden");
                ok += res && res->status == 200 ? 1 : 0;
            }
        });
    }
    for (std::thread& t : clients) {
        t.join();
    }
    EXPECT_EQ(ok.load(), 800);
}

TEST(Concurrency, AThousandSlowClientsKeepNobodyWaiting) {
    constexpr size_t kSlow = 1000;
    if (!roomForConnections(kSlow)) {
        GTEST_SKIP() << "the open file limit is below " << 2 * kSlow + 200;
    }
    auto options = servertest::optionsFor(servertest::bundledRoot());
    options.threads = 2;
    RunningServer server(options);
    std::vector<int> slow;
    for (size_t i = 0; i < kSlow; ++i) {
        const int fd = servertest::connectTo(server.port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, "GET /hud.wrl HTTP/1.1\r\nX-Slow: ", 31, MSG_NOSIGNAL), 31);
        slow.push_back(fd);
    }
    auto client = server.client();
    for (int i = 0; i < 20; ++i) {
        const auto res = client.Get("/plat/mp3.wrl");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    // Each slow client is still waited for: answered before any was cut off.
    size_t stillOpen = 0;
    for (const int fd : slow) {
        pollfd p{fd, POLLIN, 0};
        stillOpen += ::poll(&p, 1, 0) == 0 ? 1 : 0;
        ::close(fd);
    }
    EXPECT_EQ(stillOpen, kSlow);
}

TEST(Concurrency, ClientsBeyondTheCapAreTurnedAwayUntilOneLeaves) {
    auto options = servertest::optionsFor(servertest::bundledRoot());
    options.maxConnections = 2;
    RunningServer server(options);
    const std::string request = std::string("GET /hud.wrl HTTP/1.1") + kEnd;
    auto a = server.client();
    auto b = server.client();
    a.set_keep_alive(true);
    b.set_keep_alive(true);
    ASSERT_EQ(a.Get("/hud.wrl")->status, 200);
    ASSERT_EQ(b.Get("/hud.wrl")->status, 200);
    const auto turnedAway = rawExchange(server.port(), request);
    EXPECT_EQ(statusOf(turnedAway.bytes), 503);
    EXPECT_TRUE(turnedAway.closedByServer);
    a.stop();
    // The server counts the connection closed once it has seen it go.
    int status = 0;
    for (int i = 0; i < 100 && status != 200; ++i) {
        std::this_thread::sleep_for(10ms);
        status = statusOf(rawExchange(server.port(), request).bytes);
    }
    EXPECT_EQ(status, 200);
}

}  // namespace
