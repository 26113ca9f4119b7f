#include "ServerFixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "support/TempDir.h"

namespace servertest {

using Clock = std::chrono::steady_clock;

std::string bundledRoot() {
    return qvtest::sourcePath("worlds");
}

worlds::WorldServer::Options optionsFor(const std::string& root) {
    worlds::WorldServer::Options o;
    o.root = root;
    o.port = 0;
    o.threads = 4;
    return o;
}

RunningServer::RunningServer(worlds::WorldServer::Options options) {
    options.log = [this](const std::string& line) {
        std::lock_guard lock(mutex_);
        log_.push_back(line);
    };
    std::string error;
    EXPECT_TRUE(server_.start(options, &error)) << error;
}

httplib::Client RunningServer::client() const {
    httplib::Client c("127.0.0.1", port());
    c.set_read_timeout(5, 0);
    c.set_url_encode(false);  // targets are sent exactly as the tests write them
    return c;
}

std::vector<std::string> RunningServer::logLines(size_t count) const {
    const auto until = Clock::now() + std::chrono::seconds(1);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (log_.size() >= count || Clock::now() > until) {
                return log_;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

// Reads what arrives until the deadline; false once the server closed.
bool readUntil(int fd, Clock::time_point deadline, RawReply& reply) {
    char buf[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return true;
        }
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            reply.closedByServer = true;
            return false;
        }
        reply.bytes.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

RawReply rawExchange(int port, const std::string& bytes, std::chrono::milliseconds limit) {
    RawReply reply;
    const auto start = Clock::now();
    const int fd = connectTo(port);
    if (fd < 0) {
        return reply;
    }
    (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    readUntil(fd, start + limit, reply);
    reply.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ::close(fd);
    return reply;
}

RawReply trickle(int port, const std::string& bytes, std::chrono::milliseconds pause) {
    RawReply reply;
    const auto start = Clock::now();
    const int fd = connectTo(port);
    if (fd < 0) {
        return reply;
    }
    bool open = true;
    for (size_t i = 0; open && i < bytes.size(); ++i) {
        open = ::send(fd, &bytes[i], 1, MSG_NOSIGNAL) == 1 &&
               readUntil(fd, Clock::now() + pause, reply);
    }
    if (open) {
        readUntil(fd, Clock::now() + std::chrono::seconds(5), reply);
    }
    reply.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ::close(fd);
    return reply;
}

int statusOf(const std::string& reply) {
    if (reply.size() < 12 || reply.compare(0, 5, "HTTP/") != 0) {
        return 0;
    }
    return std::atoi(reply.substr(9, 3).c_str());
}

}  // namespace servertest
