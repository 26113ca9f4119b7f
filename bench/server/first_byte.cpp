// quorvane-bench-first-byte: how long each of many connections to an HTTP
// server waits for the first byte of its first answer while all of them
// keep asking (keep-alive, one request after another), and how long a
// normal client waits while many slow clients hold connections open.
//
//   quorvane-bench-first-byte busy PORT PATH CONNECTIONS SECONDS
//   quorvane-bench-first-byte slow PORT PATH SLOW_CONNECTIONS PROBES
//
// Prints one line beginning with RESULT, times in microseconds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr int kThreads = 4;
constexpr const char* kUsage =
    "usage: quorvane-bench-first-byte busy PORT PATH CONNECTIONS SECONDS\n"
    "       quorvane-bench-first-byte slow PORT PATH SLOW_CONNECTIONS PROBES\n";

long long micros(Clock::duration d) {
    return std::chrono::duration_cast<microseconds>(d).count();
}

int openSocket(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
        errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One keep-alive client: sends a request, reads the answer by its
// Content-Length, sends the next.
struct Client {
    int fd = -1;
    Clock::time_point started;
    Clock::time_point firstByte{};
    bool answered = false;
    bool failed = false;
    long requests = 0;
    std::string head;
    long long bodyLeft = -1;  // -1 while the head is read

    bool sendRequest(const std::string& request) {
        const ssize_t n = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        return n == static_cast<ssize_t>(request.size());
    }

    // Takes what arrived; true when an answer is complete.
    bool take(const char* data, size_t n) {
        size_t at = 0;
        while (at < n) {
            if (bodyLeft < 0) {
                head.append(data + at, n - at);
                at = n;
                const size_t end = head.find("\r\n\r\n");
                if (end == std::string::npos) {
                    continue;
                }
                const size_t length = head.find("Content-Length: ");
                bodyLeft = length == std::string::npos ? 0 : std::atoll(head.c_str() + length + 16);
                const long long extra = static_cast<long long>(head.size() - end - 4);
                head.clear();
                bodyLeft -= extra;
            } else {
                const long long used =
                    std::min<long long>(bodyLeft, static_cast<long long>(n - at));
                bodyLeft -= used;
                at += static_cast<size_t>(used);
            }
            if (bodyLeft == 0) {
                bodyLeft = -1;
                ++requests;
                return true;  // keep-alive answers never run into the next one
            }
        }
        return false;
    }
};

std::string requestFor(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Runs a share of the clients on an epoll loop until the deadline.
void runClients(std::vector<Client>& clients, int port, const std::string& path,
                Clock::time_point until) {
    const std::string request = requestFor(path);
    const int ep = epoll_create1(0);
    for (size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        c.started = Clock::now();
        c.fd = openSocket(port);
        if (c.fd < 0) {
            c.failed = true;
            continue;
        }
        epoll_event ev{};
        ev.events = EPOLLOUT | EPOLLIN;
        ev.data.u64 = i;
        epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
    }
    std::vector<epoll_event> events(256);
    char buf[65536];
    while (Clock::now() < until) {
        const int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 50);
        for (int k = 0; k < n; ++k) {
            Client& c = clients[events[k].data.u64];
            if (c.failed) {
                continue;
            }
            if (events[k].events & EPOLLOUT) {
                epoll_event ev{};
                ev.events = EPOLLIN;
                ev.data.u64 = events[k].data.u64;
                epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &ev);
                c.failed = !c.sendRequest(request);
                continue;
            }
            const ssize_t got = ::recv(c.fd, buf, sizeof buf, 0);
            if (got <= 0) {
                c.failed = got == 0 || (errno != EAGAIN && errno != EINTR);
                continue;
            }
            if (!c.answered) {
                c.answered = true;
                c.firstByte = Clock::now();
            }
            if (c.take(buf, static_cast<size_t>(got))) {
                c.failed = !c.sendRequest(request);
            }
        }
    }
    for (Client& c : clients) {
        if (c.fd >= 0) {
            ::close(c.fd);
        }
    }
    ::close(ep);
}

long long percentile(std::vector<long long> v, double p) {
    if (v.empty()) {
        return -1;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * v.size()));
    return v[i];
}

void printTimes(const char* what, const std::vector<long long>& times) {
    std::printf(" %s_p50=%lld %s_p90=%lld %s_p99=%lld %s_max=%lld", what, percentile(times, 50),
                what, percentile(times, 90), what, percentile(times, 99), what,
                percentile(times, 100));
}

int busy(int port, const std::string& path, int connections, int seconds) {
    std::vector<std::vector<Client>> shares(kThreads);
    for (int i = 0; i < connections; ++i) {
        shares[static_cast<size_t>(i % kThreads)].emplace_back();
    }
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (auto& share : shares) {
        threads.emplace_back(
            [&share, port, &path, until] { runClients(share, port, path, until); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::vector<long long> firstBytes;
    long requests = 0;
    int failed = 0;
    for (const auto& share : shares) {
        for (const Client& c : share) {
            if (c.answered) {
                firstBytes.push_back(micros(c.firstByte - c.started));
            }
            failed += c.failed ? 1 : 0;
            requests += c.requests;
        }
    }
    std::printf("RESULT connections=%d answered=%zu failed=%d rps=%.0f", connections,
                firstBytes.size(), failed, static_cast<double>(requests) / seconds);
    printTimes("first", firstBytes);
    std::printf("\n");
    return 0;
}

// A client that sends a request head a byte at a time, slowly.
struct SlowClient {
    int fd = -1;
    size_t sent = 0;
};

// One normal request on a fresh connection: microseconds to the whole answer.
long long probe(int port, const std::string& path) {
    const auto start = Clock::now();
    Client c;
    c.fd = openSocket(port);
    if (c.fd < 0) {
        return -1;
    }
    const int ep = epoll_create1(0);
    epoll_event ev{};
    ev.events = EPOLLOUT;
    epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
    char buf[65536];
    long long result = -1;
    bool sent = false;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        if (epoll_wait(ep, &ev, 1, 100) <= 0) {
            continue;
        }
        if (!sent) {
            sent = c.sendRequest(requestFor(path));
            ev.events = EPOLLIN;
            epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &ev);
            continue;
        }
        const ssize_t got = ::recv(c.fd, buf, sizeof buf, 0);
        if (got <= 0) {
            break;
        }
        if (c.take(buf, static_cast<size_t>(got))) {
            result = micros(Clock::now() - start);
            break;
        }
    }
    ::close(ep);
    ::close(c.fd);
    return result;
}

int slow(int port, const std::string& path, int slowCount, int probes) {
    const std::string partial = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<SlowClient> slowClients(static_cast<size_t>(slowCount));
    for (SlowClient& s : slowClients) {
        s.fd = openSocket(port);
    }
    std::atomic<bool> done{false};
    // Each slow client sends its next byte every two seconds.
    std::thread dribble([&] {
        while (!done) {
            for (SlowClient& s : slowClients) {
                if (s.fd >= 0) {
                    const char c = s.sent < partial.size() ? partial[s.sent] : 'a';
                    s.sent += ::send(s.fd, &c, 1, MSG_NOSIGNAL) == 1 ? 1 : 0;
                }
            }
            for (int i = 0; i < 20 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<long long> times;
    int failed = 0;
    for (int i = 0; i < probes; ++i) {
        const long long t = probe(port, path);
        if (t < 0) {
            ++failed;
        } else {
            times.push_back(t);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    done = true;
    dribble.join();
    for (SlowClient& s : slowClients) {
        if (s.fd >= 0) {
            ::close(s.fd);
        }
    }
    std::printf("RESULT slow=%d probes=%d failed=%d", slowCount, probes, failed);
    printTimes("answer", times);
    std::printf("\n");
    return 0;
}

void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    raiseOpenFileLimit();
    const std::string mode = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string path = argv[3];
    const int count = std::atoi(argv[4]);
    const int last = std::atoi(argv[5]);
    if (mode == "busy") {
        return busy(port, path, count, last);
    }
    if (mode == "slow") {
        return slow(port, path, count, last);
    }
    std::fputs(kUsage, stderr);
    return 2;
}
