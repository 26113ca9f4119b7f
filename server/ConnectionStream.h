#pragma once
// One client connection as the HTTP library's stream: buffered reads, a
// deadline for receiving each request's head, limits on the size of the
// request line and of the whole head, and time limits on every wait.
#include <httplib.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>

namespace worlds {

struct ConnectionLimits {
    std::chrono::milliseconds readTimeout{5000};      // longest wait for more bytes
    std::chrono::milliseconds writeTimeout{5000};     // longest wait to send more
    std::chrono::milliseconds requestTimeout{10000};  // whole request head
    size_t maxRequestLine = 4096;
    size_t maxHeadBytes = 16384;  // request line and all headers
};

class ConnectionStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;
    // cancelled is asked while waiting; true ends the wait (server stopping).
    // rejected is told the status of a request refused here, for the log.
    ConnectionStream(int sock, const ConnectionLimits& limits, std::function<bool()> cancelled,
                     std::function<void(int status, const std::string& ip)> rejected);

    // Waits up to idle for the next request; false when the client left,
    // the time ran out or yield() said to give the thread up.
    bool awaitRequest(std::chrono::milliseconds idle, const std::function<bool()>& yield);
    void beginRequest();
    // The last answer was a client error after which the rest of the
    // connection's bytes cannot be trusted.
    bool closeAfterResponse() const { return closeAfter_; }
    // Half-closes and drains briefly, so the client reads the answer before
    // the connection goes away.
    void lingerClose();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

  private:
    enum class Wait { Ready, TimedOut, Cancelled };
    Wait waitFor(short events, Clock::time_point until, const std::function<bool()>& stop) const;
    Clock::time_point readLimit() const;
    bool fill();
    size_t takeHeadBytes(size_t wanted);
    void reject(int status);
    bool sendAll(const char* ptr, size_t size);
    void noteStatus(const char* ptr, size_t size);

    int sock_;
    ConnectionLimits limits_;
    std::function<bool()> cancelled_;
    std::function<void(int, const std::string&)> rejected_;
    std::string remoteIp_, localIp_;
    int remotePort_ = -1, localPort_ = -1;

    std::array<char, 16384> buf_{};
    size_t pos_ = 0, len_ = 0;

    // Per request.
    Clock::time_point headDeadline_;
    bool inHead_ = true, inFirstLine_ = true, sawCr_ = false, firstWrite_ = true;
    bool closeAfter_ = false, failed_ = false;
    size_t headBytes_ = 0, lineBytes_ = 0;
};

}  // namespace worlds
