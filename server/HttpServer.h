#pragma once
// The HTTP/1.1 server: one listening socket and a few event loops, each on
// a thread of its own, that serve every connection without a thread of its
// own, so that slow or idle clients keep nobody waiting.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Connection.h"

namespace worlds {

class HttpServer {
  public:
    struct Settings {
        size_t threads = 1;
        size_t maxConnections = 10000;  // beyond it a new client is answered 503
        ConnectionSettings connection;
    };

    HttpServer(const Settings& settings, ConnectionServices services);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on the address; the port taken (any free one for port 0), or
    // -1 with the reason.
    int listen(const std::string& address, int port, std::string* error);
    // Serves in the background until stop().
    void start();
    void stop();
    bool running() const { return !threads_.empty(); }

  private:
    using Loop = boost::asio::io_context;
    void accept();
    void admit(boost::asio::ip::tcp::socket socket);

    Settings settings_;
    ConnectionServices services_;
    std::atomic<size_t> open_{0};
    std::vector<std::unique_ptr<Loop>> loops_;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
    std::unique_ptr<boost::asio::steady_timer> acceptRetry_;
    size_t nextLoop_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace worlds
