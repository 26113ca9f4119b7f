#pragma once
// A real HTTP (or HTTPS) server for tests, on 127.0.0.1 at a free port. It
// runs in threads of its own from construction to destruction; destroying it
// never hangs, not even with a stalled handler or a silent client.
//
//   qvtest::HttpTestServer server;
//   server.serveFolder(dir.path());                      // GET /a.wrl -> dir/a.wrl
//   server.on("/x.wrl", {200, "model/vrml", "#VRML V2.0 utf8\n"});
//   server.onRedirect("/old", "/x.wrl");
//   fetch(server.url("/old"));  ...  EXPECT_EQ(server.requestCount("/x.wrl"), 1);
//
// Paths are matched exactly (without the query), before files of the served
// folder; anything else is a 404. Every answer closes its connection. The
// server library itself may compress text/* answers for a client that
// accepts it; other content types go out byte for byte. Handlers run on the
// server's threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    HttpReply() = default;
    HttpReply(int status, std::string contentType, std::string body, HttpHeaders headers = {})
        : status(status),
          contentType(std::move(contentType)),
          body(std::move(body)),
          headers(std::move(headers)) {}

    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string body;
    HttpHeaders headers;  // extra headers
};

struct HttpRequest {
    std::string path;  // decoded, without the query
    std::string query;
    HttpHeaders headers;
    std::string header(const std::string& name) const;  // first value or ""
};

// A body sent in pieces.
struct HttpStream {
    std::string body;            // sent first
    std::int64_t fillBytes = 0;  // then this many spaces
    std::int64_t announced =
        -2;  // Content-Length: -2 the true length, -1 none (chunked), else this
    std::size_t chunkBytes = 16 * 1024;
    int pauseMs = 0;  // between pieces
};

enum class HttpStall {
    NoAnswer,     // accepts the request and never answers
    HeadersOnly,  // sends the headers (Content-Length 1000) and then nothing
};

class HttpTestServer {
  public:
    enum class Tls { Off, On };

    // With Tls::On the server speaks HTTPS with a fresh self-signed
    // certificate for 127.0.0.1 (see certificatePem()).
    explicit HttpTestServer(Tls tls = Tls::Off);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const;
    std::string baseUrl() const;                     // "http://127.0.0.1:PORT"
    std::string url(const std::string& path) const;  // baseUrl() + path
    std::string certificatePem() const;              // empty without TLS

    // Serves the files below folder (content type by extension: .wrl
    // model/vrml, .gz application/gzip, .png, .jpg, .gif, .html, .txt).
    void serveFolder(const std::string& folder);
    void on(const std::string& path, HttpReply reply);
    void on(const std::string& path, std::function<HttpReply(const HttpRequest&)> handler);
    void onRedirect(const std::string& path, const std::string& location, int status = 302);
    // Sends body gzip-compressed with "Content-Encoding: gzip".
    void onGzipEncoded(const std::string& path, const std::string& contentType,
                       const std::string& body);
    void onStream(const std::string& path, HttpStream stream);
    void onStall(const std::string& path, HttpStall how);

    // Requests that reached path so far (any method, any answer).
    int requestCount(const std::string& path) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qvtest
