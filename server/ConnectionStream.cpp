#include "server/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace worlds {
namespace {

using std::chrono::milliseconds;

// Waits are cut into slices so that a stopping server is noticed soon.
constexpr milliseconds kSlice{100};

struct Refusal {
    int status;
    const char* reason;
    const char* body;
};
constexpr Refusal kRefusals[] = {
    {408, "Request Timeout", "Request too slow\n"},
    {414, "URI Too Long", "Request line too long\n"},
    {431, "Request Header Fields Too Large", "Request head too big\n"},
};

std::string refusalAnswer(int status) {
    for (const Refusal& r : kRefusals) {
        if (r.status == status) {
            const std::string body = r.body;
            return "HTTP/1.1 " + std::to_string(status) + " " + r.reason +
                   "\r\nContent-Type: text/plain\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }
    }
    return {};
}

void addressOf(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port) {
    char host[NI_MAXHOST];
    char serv[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, serv,
                    sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(serv);
    }
}

bool shouldClose(int status) {
    return status >= 400 && status != 403 && status != 404;
}

}  // namespace

ConnectionStream::ConnectionStream(int sock, const ConnectionLimits& limits,
                                   std::function<bool()> cancelled,
                                   std::function<void(int, const std::string&)> rejected)
    : sock_(sock),
      limits_(limits),
      cancelled_(std::move(cancelled)),
      rejected_(std::move(rejected)) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        addressOf(addr, len, remoteIp_, remotePort_);
    }
    len = sizeof addr;
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        addressOf(addr, len, localIp_, localPort_);
    }
}

ConnectionStream::Wait ConnectionStream::waitFor(short events, Clock::time_point until,
                                                 const std::function<bool()>& stop) const {
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
        pollfd p{sock_, events, 0};
        const int n =
            ::poll(&p, 1, static_cast<int>(std::clamp(left, milliseconds(0), kSlice).count()));
        if (n > 0) {
            return Wait::Ready;
        }
        if ((n < 0 && errno != EINTR) || (stop && stop())) {
            return Wait::Cancelled;
        }
        if (left <= kSlice) {
            return Wait::TimedOut;
        }
    }
}

bool ConnectionStream::awaitRequest(milliseconds idle, const std::function<bool()>& yield) {
    if (pos_ < len_) {
        return true;
    }
    const auto stop = [&] { return cancelled_() || yield(); };
    return waitFor(POLLIN, Clock::now() + idle, stop) == Wait::Ready;
}

void ConnectionStream::beginRequest() {
    headDeadline_ = Clock::now() + limits_.requestTimeout;
    inHead_ = inFirstLine_ = firstWrite_ = true;
    sawCr_ = closeAfter_ = failed_ = false;
    headBytes_ = lineBytes_ = 0;
}

ConnectionStream::Clock::time_point ConnectionStream::readLimit() const {
    const auto byWait = Clock::now() + limits_.readTimeout;
    return inHead_ ? std::min(byWait, headDeadline_) : byWait;
}

bool ConnectionStream::fill() {
    for (;;) {
        const Wait w = waitFor(POLLIN, readLimit(), cancelled_);
        if (w != Wait::Ready) {
            if (w == Wait::TimedOut && inHead_ && headBytes_ > 0) {
                reject(408);
            }
            return false;
        }
        const ssize_t n = ::recv(sock_, buf_.data(), buf_.size(), MSG_DONTWAIT);
        if (n > 0) {
            pos_ = 0;
            len_ = static_cast<size_t>(n);
            return true;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return false;
        }
    }
}

// Hands out head bytes one line at a time, watching the limits; returns how
// many may be taken (0 after a refusal).
size_t ConnectionStream::takeHeadBytes(size_t wanted) {
    size_t n = 0;
    while (n < wanted && pos_ + n < len_) {
        const char c = buf_[pos_ + n++];
        ++headBytes_;
        ++lineBytes_;
        if (inFirstLine_ && headBytes_ > limits_.maxRequestLine) {
            reject(414);
            return 0;
        }
        if (headBytes_ > limits_.maxHeadBytes) {
            reject(431);
            return 0;
        }
        if (c == '\n') {
            // The library ends the head only at a bare CRLF line.
            if (!inFirstLine_ && lineBytes_ == 2 && sawCr_) {
                inHead_ = false;
                break;
            }
            inFirstLine_ = false;
            lineBytes_ = 0;
        }
        sawCr_ = c == '\r';
    }
    return n;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (failed_) {
        return -1;
    }
    if (pos_ == len_ && !fill()) {
        return failed_ ? -1 : 0;
    }
    const size_t n = inHead_ ? takeHeadBytes(size) : std::min(size, len_ - pos_);
    if (failed_) {
        return -1;
    }
    std::copy_n(buf_.data() + pos_, n, ptr);
    pos_ += n;
    return static_cast<ssize_t>(n);
}

void ConnectionStream::reject(int status) {
    failed_ = true;
    closeAfter_ = true;
    const std::string answer = refusalAnswer(status);
    sendAll(answer.data(), answer.size());
    rejected_(status, remoteIp_);
}

void ConnectionStream::noteStatus(const char* ptr, size_t size) {
    // "HTTP/1.1 200 ..."
    if (firstWrite_ && size >= 12) {
        closeAfter_ = closeAfter_ || shouldClose(std::atoi(std::string(ptr + 9, 3).c_str()));
    }
    firstWrite_ = false;
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    // After a refusal the library's own answer to the failed read is dropped.
    if (failed_) {
        return -1;
    }
    noteStatus(ptr, size);
    return sendAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
}

bool ConnectionStream::sendAll(const char* ptr, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(sock_, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (waitFor(POLLOUT, Clock::now() + limits_.writeTimeout, cancelled_) != Wait::Ready) {
            return false;
        }
    }
    return true;
}

bool ConnectionStream::is_readable() const {
    return pos_ < len_ || waitFor(POLLIN, readLimit(), cancelled_) == Wait::Ready;
}

bool ConnectionStream::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + limits_.writeTimeout, cancelled_) == Wait::Ready;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remoteIp_;
    port = remotePort_;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = localIp_;
    port = localPort_;
}

void ConnectionStream::lingerClose() {
    ::shutdown(sock_, SHUT_WR);
    const auto until = Clock::now() + milliseconds(500);
    size_t drained = 0;
    while (drained < 65536 && waitFor(POLLIN, until, cancelled_) == Wait::Ready) {
        const ssize_t n = ::recv(sock_, buf_.data(), buf_.size(), MSG_DONTWAIT);
        if (n <= 0) {
            break;
        }
        drained += static_cast<size_t>(n);
    }
}

}  // namespace worlds
