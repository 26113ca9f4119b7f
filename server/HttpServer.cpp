#include "server/HttpServer.h"

#include <pthread.h>
#include <sys/socket.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <csignal>

namespace worlds {
namespace asio = boost::asio;
using asio::ip::tcp;
namespace {

constexpr int kBacklog = 1024;
// After running out of file descriptors, accepting waits that long.
constexpr std::chrono::milliseconds kAcceptPause{100};
constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: "
    "20\r\nConnection: close\r\n\r\nToo many connections";
constexpr const char* kNoAddress = "cannot resolve ";

// A client that went away while still queued makes sendfile raise SIGPIPE;
// blocked in the serving threads, it only fails that call.
void blockBrokenPipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

HttpServer::HttpServer(const Settings& settings, ConnectionServices services)
    : settings_(settings), services_(std::move(services)) {
    services_.open = &open_;
    const size_t n = std::max<size_t>(1, settings_.threads);
    for (size_t i = 0; i < n; ++i) {
        loops_.push_back(std::make_unique<Loop>(1));
    }
    acceptor_ = std::make_unique<tcp::acceptor>(*loops_[0]);
    acceptRetry_ = std::make_unique<asio::steady_timer>(*loops_[0]);
}

HttpServer::~HttpServer() {
    stop();
    // The first loop's pending accept holds a socket of another loop, so the
    // loops go in order.
    acceptRetry_.reset();
    acceptor_.reset();
    for (auto& loop : loops_) {
        loop.reset();
    }
}

int HttpServer::listen(const std::string& address, int port, std::string* error) {
    boost::system::error_code ec;
    tcp::resolver resolver(*loops_[0]);
    const auto found = resolver.resolve(
        address, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec) {
        *error = kNoAddress + address + ": " + ec.message();
        return -1;
    }
    for (const auto& entry : found) {
        acceptor_->close(ec);
        acceptor_->open(entry.endpoint().protocol(), ec);
        if (ec) {
            continue;
        }
        acceptor_->set_option(tcp::acceptor::reuse_address(true), ec);
        acceptor_->bind(entry.endpoint(), ec);
        if (!ec) {
            acceptor_->listen(kBacklog, ec);
        }
        if (!ec) {
            return acceptor_->local_endpoint().port();
        }
    }
    *error = ec.message();
    acceptor_->close(ec);
    return -1;
}

void HttpServer::start() {
    if (running()) {
        return;
    }
    accept();
    for (auto& loop : loops_) {
        threads_.emplace_back([l = loop.get()] {
            blockBrokenPipe();
            auto busy = asio::make_work_guard(*l);
            l->run();
        });
    }
}

void HttpServer::stop() {
    for (auto& loop : loops_) {
        loop->stop();
    }
    for (std::thread& t : threads_) {
        t.join();
    }
    threads_.clear();
}

void HttpServer::accept() {
    Loop& target = *loops_[nextLoop_++ % loops_.size()];
    acceptor_->async_accept(
        target, [this](const boost::system::error_code& ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor_->is_open()) {
                return;
            }
            if (!ec) {
                admit(std::move(socket));
                accept();
                return;
            }
            // Out of descriptors or memory: pause instead of spinning.
            acceptRetry_->expires_after(kAcceptPause);
            acceptRetry_->async_wait([this](const boost::system::error_code& e) {
                if (!e) {
                    accept();
                }
            });
        });
}

void HttpServer::admit(tcp::socket socket) {
    if (open_.load() >= settings_.maxConnections) {
        (void)::send(socket.native_handle(), kBusy.data(), kBusy.size(),
                     MSG_NOSIGNAL | MSG_DONTWAIT);
        if (services_.logged) {
            boost::system::error_code ec;
            const auto peer = socket.remote_endpoint(ec);
            services_.logged(ec ? std::string() : peer.address().to_string(), "-", 503, 0);
        }
        return;
    }
    // The connection is made and run on the loop its socket belongs to.
    asio::post(socket.get_executor(), [this, s = std::move(socket)]() mutable {
        std::make_shared<Connection>(std::move(s), settings_.connection, services_)->start();
    });
}

}  // namespace worlds
