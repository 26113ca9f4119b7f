#include "server/HttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/WorkerPool.h"

namespace worlds {
namespace {

constexpr int kBacklog = 1024;

template <class Duration>
std::pair<time_t, time_t> secAndUsec(Duration d) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    return {static_cast<time_t>(us / 1000000), static_cast<time_t>(us % 1000000)};
}

}  // namespace

HttpServer::HttpServer(const Tuning& tuning, RejectLog rejectLog)
    : tuning_(tuning), rejectLog_(std::move(rejectLog)) {
    // The library's own settings, for what it still does itself: the listening
    // socket, the Keep-Alive header and the socket time-outs of accepted sockets.
    set_tcp_nodelay(true);
    set_keep_alive_max_count(tuning_.maxRequestsPerConnection);
    set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(tuning_.keepAliveTimeout).count()));
    const auto [rs, rus] = secAndUsec(tuning_.limits.readTimeout);
    set_read_timeout(rs, rus);
    const auto [ws, wus] = secAndUsec(tuning_.limits.writeTimeout);
    set_write_timeout(ws, wus);
    set_payload_max_length(0);
    // The library's default also sets SO_REUSEPORT, which would let a second
    // server share a port that is already taken.
    set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    new_task_queue = [this] { return new WorkerPool(tuning_.threads, waiting_); };
}

void HttpServer::raiseBacklog() {
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) {
        ::listen(sock, kBacklog);
    }
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ConnectionStream strm(
        sock, tuning_.limits, [this] { return !is_running(); }, rejectLog_);
    // A connection kept open gives its thread up to one that waits for a thread.
    const std::function<bool()> othersWaiting = [this] { return waiting_.load() > 0; };
    const std::function<bool()> never = [] { return false; };
    bool ok = true;
    for (size_t left = tuning_.maxRequestsPerConnection;
         left > 0 &&
         strm.awaitRequest(tuning_.keepAliveTimeout,
                           left == tuning_.maxRequestsPerConnection ? never : othersWaiting);
         --left) {
        strm.beginRequest();
        bool clientClosed = false;
        ok = process_request(strm, left == 1, clientClosed, nullptr);
        if (!ok || clientClosed || strm.closeAfterResponse()) {
            break;
        }
    }
    if (strm.closeAfterResponse()) {
        strm.lingerClose();
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace worlds
