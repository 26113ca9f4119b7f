#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <chrono>

#include "support/CompressBytes.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "vrml/FetcherWait.h"

namespace {

using qvtest::HttpReply;
using qvtest::HttpStream;
using qvtest::HttpTestServer;

const std::string kWorld = "#VRML V2.0 utf8\nShape { geometry Sphere {} }\n";
constexpr std::int64_t kMB = 1024 * 1024;

std::string couldNotLoad(const std::string& address, const std::string& reason) {
    return "Could not load " + address + ": " + reason;
}

TEST(FetcherHttp, DeliversTheBodyWithProgress) {
    HttpTestServer server;
    HttpStream stream;
    stream.body = kWorld;
    stream.fillBytes = 256 * 1024;
    stream.chunkBytes = 32 * 1024;
    stream.pauseMs = 60;
    server.onStream("/w.wrl", stream);
    vrml::Fetcher fetcher;
    qvtest::ProgressLog progress;
    const vrml::FetchResult r = qvtest::fetchOne(fetcher, server.url("/w.wrl"), &progress);

    const auto size = static_cast<std::int64_t>(kWorld.size()) + stream.fillBytes;
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data.size(), size);
    EXPECT_TRUE(r.data.startsWith(QByteArray::fromStdString(kWorld)));
    EXPECT_EQ(r.address, server.url("/w.wrl"));
    EXPECT_EQ(r.finalAddress, server.url("/w.wrl"));
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.contentType, "model/vrml");
    EXPECT_EQ(r.error, "");
    ASSERT_GE(progress.size(), 2u);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i].first, progress[i - 1].first);
    }
    EXPECT_EQ(progress.back(), std::make_pair(size, size));
    EXPECT_EQ(fetcher.pending(), 0);
}

TEST(FetcherHttp, SendsItsUserAgent) {
    HttpTestServer server;
    std::string agent;
    server.on("/ua", [&agent](const qvtest::HttpRequest& req) {
        agent = req.header("User-Agent");
        return HttpReply{200, "model/vrml", kWorld};
    });
    vrml::Fetcher fetcher;
    EXPECT_TRUE(qvtest::fetchOne(fetcher, server.url("/ua")).ok);
    EXPECT_EQ(agent, "Quorvane/0.1");
}

TEST(FetcherHttp, ReportsFailuresInPlainWords) {
    HttpTestServer server;
    server.on("/boom", HttpReply{500, "text/plain", "oops"});
    server.on("/teapot", HttpReply{418, "text/plain", ""});
    server.on("/gone", HttpReply{410, "text/plain", ""});
    server.onStream("/announced-big", HttpStream{"", 2 * kMB, -2, 64 * 1024, 0});
    server.onStream("/endless", HttpStream{"", 4 * kMB, -1, 64 * 1024, 0});
    server.onStream("/short", HttpStream{kWorld, 0, 5000, 1024, 0});
    server.on("/bomb.wrl.gz",
              HttpReply{200, "application/gzip", qvtest::gzipBytes(std::string(4 * kMB, ' '))});
    server.onRedirect("/loop", "/loop");
    server.onRedirect("/nowhere", "ftp://127.0.0.1/x.wrl");
    server.onRedirect("/local", "file:///etc/passwd");
    server.onStall("/silent", qvtest::HttpStall::NoAnswer);
    server.onStall("/headers-only", qvtest::HttpStall::HeadersOnly);
    server.onStream("/slow", HttpStream{kWorld, 0, -2, 4, 200});
    const struct {
        const char* path;
        std::string reason;
        int status;
        bool timesOut;
    } cases[] = {
        {"/missing.wrl", "not found (404)", 404, false},
        {"/boom", "server error (500)", 500, false},
        {"/gone", "gone (410)", 410, false},
        {"/teapot", "the server answered with an error (418)", 418, false},
        {"/announced-big", "larger than 1 MB", 200, false},
        {"/endless", "larger than 1 MB", 200, false},
        {"/short", "the answer ended early", 200, false},
        {"/bomb.wrl.gz", "larger than 1 MB", 200, false},
        {"/loop", "too many redirects", 302, false},
        {"/nowhere", "redirected to an unsupported address", 302, false},
        {"/local", "redirected to an unsupported address", 302, false},
        {"/silent", "no answer for 0.3 s", 0, true},
        {"/headers-only", "no answer for 0.3 s", 200, true},
        {"/slow", "not finished after 0.8 s", 200, true},
    };
    // Time-outs come from a fetcher of their own, so that a busy machine
    // cannot turn the other answers into time-outs.
    vrml::FetchLimits patient = qvtest::quickLimits();
    patient.connectTimeoutMs = patient.stallTimeoutMs = 20000;
    patient.totalTimeoutMs = 60000;
    vrml::FetchLimits impatient = qvtest::quickLimits();
    impatient.totalTimeoutMs = 800;
    for (const bool timesOut : {false, true}) {
        vrml::Fetcher fetcher(timesOut ? impatient : patient);
        std::vector<std::string> urls;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].timesOut == timesOut) {
                urls.push_back(server.url(cases[i].path));
                which.push_back(i);
            }
        }
        const auto results = qvtest::fetchAll(fetcher, urls);  // all at once
        for (std::size_t k = 0; k < results.size(); ++k) {
            const auto& c = cases[which[k]];
            EXPECT_FALSE(results[k].ok) << c.path;
            EXPECT_EQ(results[k].error, couldNotLoad(urls[k], c.reason));
            EXPECT_EQ(results[k].httpStatus, c.status) << c.path;
            EXPECT_TRUE(results[k].data.isEmpty()) << c.path;
        }
    }
}

TEST(FetcherHttp, ReportsARefusedConnection) {
    std::string url;
    {
        HttpTestServer gone;
        url = gone.url("/x.wrl");
    }
    vrml::Fetcher fetcher;
    EXPECT_EQ(qvtest::fetchOne(fetcher, url).error, couldNotLoad(url, "connection refused"));
}

TEST(FetcherHttp, ReadsNoMoreThanTheAnnouncedLength) {
    HttpTestServer server;
    server.onStream("/liar", HttpStream{"0123456789", 5000, 10, 1024, 0});
    vrml::Fetcher fetcher;
    const vrml::FetchResult r = qvtest::fetchOne(fetcher, server.url("/liar"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data, "0123456789");
}

TEST(FetcherHttp, UndoesGzipFilesAndGzipEncoding) {
    qvtest::TempDir dir;
    dir.write("w.wrl.gz", qvtest::gzipBytes(kWorld));
    HttpTestServer server;
    server.serveFolder(dir.path());
    server.onGzipEncoded("/encoded.wrl", "model/vrml", kWorld);
    vrml::Fetcher fetcher;
    const auto results =
        qvtest::fetchAll(fetcher, {server.url("/w.wrl.gz"), server.url("/encoded.wrl")});
    ASSERT_TRUE(results[0].ok) << results[0].error;
    EXPECT_EQ(results[0].data.toStdString(), kWorld);
    EXPECT_EQ(results[0].contentType, "application/gzip");
    ASSERT_TRUE(results[1].ok) << results[1].error;
    EXPECT_EQ(results[1].data.toStdString(), kWorld);
    EXPECT_EQ(results[1].contentType, "model/vrml");
}

TEST(FetcherHttp, FollowsRedirectsUpToTheLimit) {
    HttpTestServer other;
    other.on("/there.wrl", HttpReply{200, "model/vrml", kWorld});
    HttpTestServer server;
    server.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    server.onRedirect("/r1", "/r2", 301);
    server.onRedirect("/r2", "r3", 307);
    server.onRedirect("/r3", server.url("/w.wrl"), 308);
    server.onRedirect("/r0", "/r1", 303);
    server.onRedirect("/away", other.url("/there.wrl"));
    vrml::Fetcher fetcher(qvtest::quickLimits());  // three redirects allowed

    const auto results =
        qvtest::fetchAll(fetcher, {server.url("/r1"), server.url("/away"), server.url("/r0")});
    ASSERT_TRUE(results[0].ok) << results[0].error;
    EXPECT_EQ(results[0].data.toStdString(), kWorld);
    EXPECT_EQ(results[0].address, server.url("/r1"));
    EXPECT_EQ(results[0].finalAddress, server.url("/w.wrl"));
    ASSERT_TRUE(results[1].ok) << results[1].error;
    EXPECT_EQ(results[1].finalAddress, other.url("/there.wrl"));
    EXPECT_EQ(results[2].error, couldNotLoad(server.url("/r0"), "too many redirects"));
    EXPECT_EQ(server.requestCount("/w.wrl"), 1);
    EXPECT_EQ(server.requestCount("/r1"), 2);
}

// Trusts a test server's certificate in this process while it lives.
class TrustedCertificate {
  public:
    explicit TrustedCertificate(const std::string& pem)
        : saved_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = saved_;
        trusting.addCaCertificate(QSslCertificate(QByteArray::fromStdString(pem)));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(saved_); }

  private:
    QSslConfiguration saved_;
};

TEST(FetcherHttp, RefusesAnUntrustedCertificate) {
    HttpTestServer server(HttpTestServer::Tls::On);
    server.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    vrml::Fetcher fetcher;
    const vrml::FetchResult r = qvtest::fetchOne(fetcher, server.url("/w.wrl"));
    EXPECT_FALSE(r.ok);
    const std::string expected = couldNotLoad(server.url("/w.wrl"), "secure connection failed (");
    EXPECT_EQ(r.error.rfind(expected, 0), 0u) << r.error;
}

TEST(FetcherHttp, FollowsUpgradesToHttpsAndRefusesDowngrades) {
    HttpTestServer plain;
    HttpTestServer secure(HttpTestServer::Tls::On);
    const TrustedCertificate trust(secure.certificatePem());
    plain.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    plain.onRedirect("/up", secure.url("/w.wrl"));
    secure.on("/w.wrl", HttpReply{200, "model/vrml", kWorld});
    secure.onRedirect("/down", plain.url("/w.wrl"));
    vrml::Fetcher fetcher;

    const auto results = qvtest::fetchAll(fetcher, {plain.url("/up"), secure.url("/down")});
    ASSERT_TRUE(results[0].ok) << results[0].error;
    EXPECT_EQ(results[0].finalAddress, secure.url("/w.wrl"));
    EXPECT_EQ(results[0].data.toStdString(), kWorld);
    EXPECT_EQ(results[1].error,
              couldNotLoad(secure.url("/down"), "refused a redirect from https to http"));
    EXPECT_EQ(plain.requestCount("/w.wrl"), 0);
}

}  // namespace

namespace {

// A client that connects, may send a request, and then reads nothing.
class SilentClient {
  public:
    SilentClient(int port, const std::string& request) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (connected_ && !request.empty()) {
            connected_ = ::send(fd_, request.data(), request.size(), 0) ==
                         static_cast<ssize_t>(request.size());
        }
    }
    ~SilentClient() { ::close(fd_); }
    bool connected() const { return connected_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST(HttpTestServer, StopsDespiteStalledHandlersAndSilentClients) {
    const auto started = std::chrono::steady_clock::now();
    {
        HttpTestServer server;
        server.onStream("/huge", HttpStream{"", 64 * kMB, -2, 64 * 1024, 0});
        server.onStall("/silent", qvtest::HttpStall::NoAnswer);
        const SilentClient idle(server.port(), "");
        const SilentClient unread(server.port(), "GET /huge HTTP/1.1\r\nHost: x\r\n\r\n");
        const SilentClient waiting(server.port(), "GET /silent HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_TRUE(idle.connected() && unread.connected() && waiting.connected());
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestCount("/silent") == 1; }, 5000));
    }
    // A hang would last until the clients go away; the bound only guards against that.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
