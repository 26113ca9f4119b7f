#pragma once
// The HTTP library's server with connections served by ConnectionStream, so
// that every request has a deadline and size limits, and idle keep-alive
// connections give their thread up when others are waiting.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>

#include "server/ConnectionStream.h"

namespace worlds {

class HttpServer : public httplib::Server {
  public:
    struct Tuning {
        size_t threads = 128;
        size_t maxRequestsPerConnection = 1000;
        std::chrono::milliseconds keepAliveTimeout{5000};
        ConnectionLimits limits;
    };
    using RejectLog = std::function<void(int status, const std::string& ip)>;

    HttpServer(const Tuning& tuning, RejectLog rejectLog);
    // After binding: lets many clients connect at once (the library asks for 5).
    void raiseBacklog();

  private:
    bool process_and_close_socket(socket_t sock) override;

    Tuning tuning_;
    RejectLog rejectLog_;
    std::atomic<size_t> waiting_{0};
};

}  // namespace worlds
