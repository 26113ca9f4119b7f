// What the server refuses to wait for or to read: oversized requests, slow
// and idle clients, other methods; and that it serves many clients at once.
#include <gtest/gtest.h>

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

TEST(Concurrency, ManyKeepAliveClientsAreServedAtOnce) {
    auto options = servertest::optionsFor(servertest::bundledRoot());
    options.threads = 96;
    RunningServer server(options);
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

}  // namespace
