#pragma once
// One client connection, served by an event loop: reads request heads
// within their limits and deadlines, hands each request to the services and
// sends the answer, keeps the connection open between requests for a while,
// and closes gracefully after an answer that ends it.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/HttpMessage.h"
#include "server/RequestHead.h"

namespace worlds {

struct ConnectionSettings {
    std::chrono::milliseconds readTimeout{5000};       // longest wait for more bytes
    std::chrono::milliseconds writeTimeout{5000};      // longest wait to send more
    std::chrono::milliseconds requestTimeout{10000};   // whole request head
    std::chrono::milliseconds keepAliveTimeout{5000};  // for the next request
    HeadLimits head;
    size_t maxRequestsPerConnection = 1000;
};

// What the connections of a server share: the services that answer
// requests, the access log, and the count of open connections.
struct ConnectionServices {
    std::function<Response(const Request&)> answer;
    // requestLine is "-" for a request refused before its head was read.
    std::function<void(const std::string& remoteIp, std::string_view requestLine, int status,
                       size_t bodyBytes)>
        logged;
    std::atomic<size_t>* open = nullptr;
};

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(boost::asio::ip::tcp::socket socket, const ConnectionSettings& settings,
               const ConnectionServices& services);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();

  private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Idle, Head, Writing, Lingering, Closed };
    enum class Step { Continue, Wait, Yield, Close };

    void run();
    Step readStep();
    Step answerHead(const HeadParse& parse);
    Response answerRequest(const RequestHead& head);
    void refuse(int status);
    void begin(Response response, std::string logLine, bool headOnly, bool keepAliveHeader);
    Step writeStep();
    Step sendMemory();
    Step sendFile();
    void logAnswer(size_t bodyBytes);
    Step finishAnswer();
    Step lingerStep();
    Step onWouldBlock(boost::asio::socket_base::wait_type type, Clock::time_point deadline);
    void waitFor(boost::asio::socket_base::wait_type type, Clock::time_point deadline);
    void onTimeout();
    void close();
    int fd();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    const ConnectionSettings& settings_;
    const ConnectionServices& services_;
    std::string remoteIp_;
    Phase phase_ = Phase::Idle;
    uint64_t waitId_ = 0;
    size_t served_ = 0;
    size_t turnWork_ = 0;

    std::string in_;  // received bytes not yet taken, in in_[0, inUsed_)
    size_t inUsed_ = 0;
    Clock::time_point headDeadline_;
    Clock::time_point lingerDeadline_;
    size_t drained_ = 0;

    // The answer being sent.
    std::string outHead_;
    size_t headSent_ = 0;
    Response out_;
    size_t bodySent_ = 0;
    bool headOnly_ = false;
    bool closeAfter_ = false;
    std::string logLine_;
};

}  // namespace worlds
