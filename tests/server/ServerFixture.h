#pragma once
// A world server on a free loopback port, and a raw socket client for the
// requests that a well-behaved HTTP client would never send.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "server/WorldServer.h"

namespace servertest {

// The bundled world library of the source tree.
std::string bundledRoot();

class RunningServer {
  public:
    explicit RunningServer(worlds::WorldServer::Options options);
    ~RunningServer() { server_.stop(); }

    int port() const { return server_.port(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port()); }
    httplib::Client client() const;
    // The access log so far, after waiting up to a second for at least count
    // lines: a line is written just after its answer is sent.
    std::vector<std::string> logLines(size_t count = 0) const;

  private:
    worlds::WorldServer server_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

worlds::WorldServer::Options optionsFor(const std::string& root);

// A connected loopback socket, or -1.
int connectTo(int port);

// Sends bytes, then reads until the server closes or the time is up.
struct RawReply {
    std::string bytes;
    bool closedByServer = false;
    std::chrono::milliseconds elapsed{0};
};
RawReply rawExchange(int port, const std::string& bytes,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// Sends bytes one at a time, a pause between them, reading what comes back;
// stops when the server closes.
RawReply trickle(int port, const std::string& bytes, std::chrono::milliseconds pause);

// The status code of the first answer in raw bytes, or 0.
int statusOf(const std::string& reply);

}  // namespace servertest
