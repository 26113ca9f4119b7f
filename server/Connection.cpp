#include "server/Connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <boost/asio/post.hpp>
#include <cerrno>
#include <exception>

namespace worlds {
namespace asio = boost::asio;
using wait_type = asio::socket_base::wait_type;
namespace {

constexpr size_t kFirstBuffer = 4096;
// Work done for one connection before the loop turns to the others.
constexpr size_t kAnswersPerTurn = 16;
constexpr size_t kBytesPerTurn = 1024 * 1024;
constexpr size_t kFileChunk = 256 * 1024;
constexpr std::chrono::milliseconds kLingerTime{500};
constexpr size_t kMaxDrained = 65536;
constexpr const char* kTextType = "text/plain";
constexpr const char* kNoLine = "-";

struct Refusal {
    int status;
    const char* body;
};
constexpr Refusal kRefusals[] = {
    {400, "Bad request\n"},
    {405, "Only GET and HEAD are served\n"},
    {408, "Request too slow\n"},
    {413, "A request body is not accepted\n"},
    {414, "Request line too long\n"},
    {431, "Request head too big\n"},
    {500, "The server failed to answer\n"},
};

Response refusal(int status) {
    Response r;
    for (const Refusal& k : kRefusals) {
        if (k.status == status) {
            r.setText(status, k.body, kTextType);
        }
    }
    r.close = true;
    return r;
}

bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

std::string headOf(const Response& r, bool closeAfter, bool keepAliveHeader) {
    std::string h = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonOf(r.status) + "\r\n";
    if (!r.contentType.empty()) {
        h += "Content-Type: " + r.contentType + "\r\n";
    }
    h += "Content-Length: " + std::to_string(r.length) + "\r\n";
    for (const auto& [name, value] : r.headers) {
        h += name + ": " + value + "\r\n";
    }
    if (closeAfter) {
        h += "Connection: close\r\n";
    } else if (keepAliveHeader) {
        h += "Connection: keep-alive\r\n";
    }
    return h + "\r\n";
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, const ConnectionSettings& settings,
                       const ConnectionServices& services)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      settings_(settings),
      services_(services) {
    if (services_.open != nullptr) {
        ++*services_.open;
    }
    boost::system::error_code ec;
    socket_.non_blocking(true, ec);
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    const auto peer = socket_.remote_endpoint(ec);
    if (!ec) {
        remoteIp_ = peer.address().to_string();
    }
}

Connection::~Connection() {
    if (services_.open != nullptr) {
        --*services_.open;
    }
}

void Connection::start() {
    run();
}

int Connection::fd() {
    return socket_.native_handle();
}

void Connection::run() {
    turnWork_ = 0;
    for (;;) {
        Step step = Step::Close;
        switch (phase_) {
            case Phase::Idle:
            case Phase::Head:
                step = readStep();
                break;
            case Phase::Writing:
                step = writeStep();
                break;
            case Phase::Lingering:
                step = lingerStep();
                break;
            case Phase::Closed:
                return;
        }
        if (step == Step::Wait) {
            return;
        }
        if (step == Step::Close) {
            close();
            return;
        }
        if (step == Step::Yield) {
            asio::post(socket_.get_executor(), [self = shared_from_this()] { self->run(); });
            return;
        }
    }
}

Connection::Step Connection::readStep() {
    if (inUsed_ > 0) {
        if (phase_ == Phase::Idle) {
            phase_ = Phase::Head;
            headDeadline_ = Clock::now() + settings_.requestTimeout;
        }
        const HeadParse parse = parseRequestHead({in_.data(), inUsed_}, settings_.head);
        if (parse.status != HeadStatus::NeedMore) {
            return answerHead(parse);
        }
    }
    // One byte beyond the head limit, so that a head too big shows as such.
    const size_t most = settings_.head.maxHeadBytes + 1;
    if (inUsed_ == in_.size()) {
        in_.resize(std::min(most, std::max(kFirstBuffer, in_.size() * 2)));
    }
    const ssize_t n = ::recv(fd(), in_.data() + inUsed_, in_.size() - inUsed_, MSG_DONTWAIT);
    if (n > 0) {
        inUsed_ += static_cast<size_t>(n);
        return Step::Continue;
    }
    if (n < 0 && wouldBlock()) {
        const auto now = Clock::now();
        return onWouldBlock(wait_type::wait_read,
                            phase_ == Phase::Idle
                                ? now + settings_.keepAliveTimeout
                                : std::min(now + settings_.readTimeout, headDeadline_));
    }
    return n < 0 && errno == EINTR ? Step::Continue : Step::Close;
}

Connection::Step Connection::answerHead(const HeadParse& parse) {
    switch (parse.status) {
        case HeadStatus::LineTooLong:
            refuse(414);
            return Step::Continue;
        case HeadStatus::HeadTooBig:
            refuse(431);
            return Step::Continue;
        case HeadStatus::Malformed:
            begin(refusal(400), std::string(firstLineOf({in_.data(), inUsed_})), false, false);
            return Step::Continue;
        default:
            break;
    }
    const RequestHead& head = parse.head;
    std::string line(firstLineOf({in_.data(), parse.consumed}));
    std::copy(in_.begin() + static_cast<std::ptrdiff_t>(parse.consumed),
              in_.begin() + static_cast<std::ptrdiff_t>(inUsed_), in_.begin());
    inUsed_ -= parse.consumed;
    ++served_;
    Response response = answerRequest(head);
    response.close =
        response.close || !head.keepAlive || served_ >= settings_.maxRequestsPerConnection;
    begin(std::move(response), std::move(line), head.method == "HEAD", head.version == 10);
    return Step::Continue;
}

Response Connection::answerRequest(const RequestHead& head) {
    if (!head.knownMethod) {
        return refusal(400);
    }
    if (head.method != "GET" && head.method != "HEAD") {
        Response r = refusal(405);
        r.headers.emplace_back("Allow", "GET, HEAD");
        return r;
    }
    if (head.hasBody) {
        return refusal(413);
    }
    Request request;
    request.method = head.method;
    request.target = head.target;
    request.url = splitTarget(head.target);
    request.range = head.range;
    request.remoteIp = remoteIp_;
    try {
        return services_.answer(request);
    } catch (const std::exception&) {
        return refusal(500);
    }
}

void Connection::refuse(int status) {
    begin(refusal(status), kNoLine, false, false);
}

void Connection::begin(Response response, std::string logLine, bool headOnly,
                       bool keepAliveHeader) {
    closeAfter_ = response.close;
    outHead_ = headOf(response, closeAfter_, keepAliveHeader);
    headSent_ = 0;
    bodySent_ = 0;
    headOnly_ = headOnly;
    out_ = std::move(response);
    logLine_ = std::move(logLine);
    phase_ = Phase::Writing;
}

Connection::Step Connection::writeStep() {
    const size_t body = headOnly_ ? 0 : out_.length;
    if (headSent_ < outHead_.size() || (out_.bytes && bodySent_ < body)) {
        return sendMemory();
    }
    if (out_.file && bodySent_ < body) {
        return sendFile();
    }
    return finishAnswer();
}

Connection::Step Connection::sendMemory() {
    iovec parts[2];
    int count = 0;
    if (headSent_ < outHead_.size()) {
        parts[count++] = {outHead_.data() + headSent_, outHead_.size() - headSent_};
    }
    if (out_.bytes && !headOnly_ && bodySent_ < out_.length) {
        parts[count++] = {const_cast<char*>(out_.bytes->data()) + out_.offset + bodySent_,
                          out_.length - bodySent_};
    }
    msghdr msg{};
    msg.msg_iov = parts;
    msg.msg_iovlen = static_cast<size_t>(count);
    const ssize_t n = ::sendmsg(fd(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
        return wouldBlock()
                   ? onWouldBlock(wait_type::wait_write, Clock::now() + settings_.writeTimeout)
               : errno == EINTR ? Step::Continue
                                : Step::Close;
    }
    size_t sent = static_cast<size_t>(n);
    const size_t ofHead = std::min(sent, outHead_.size() - headSent_);
    headSent_ += ofHead;
    bodySent_ += sent - ofHead;
    turnWork_ += sent;
    return turnWork_ > kBytesPerTurn ? Step::Yield : Step::Continue;
}

Connection::Step Connection::sendFile() {
    off_t at = static_cast<off_t>(out_.offset + bodySent_);
    const size_t want = std::min(kFileChunk, out_.length - bodySent_);
    const ssize_t n = ::sendfile(fd(), out_.file->fd, &at, want);
    if (n < 0) {
        return wouldBlock()
                   ? onWouldBlock(wait_type::wait_write, Clock::now() + settings_.writeTimeout)
               : errno == EINTR ? Step::Continue
                                : Step::Close;
    }
    if (n == 0) {
        return Step::Close;  // the file became shorter than its answer says
    }
    bodySent_ += static_cast<size_t>(n);
    turnWork_ += static_cast<size_t>(n);
    return turnWork_ > kBytesPerTurn ? Step::Yield : Step::Continue;
}

void Connection::logAnswer(size_t bodyBytes) {
    if (services_.logged) {
        services_.logged(remoteIp_, logLine_, out_.status, bodyBytes);
    }
}

Connection::Step Connection::finishAnswer() {
    logAnswer(headOnly_ ? 0 : out_.length);
    out_ = Response();
    outHead_.clear();
    if (closeAfter_) {
        boost::system::error_code ec;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
        lingerDeadline_ = Clock::now() + kLingerTime;
        drained_ = 0;
        phase_ = Phase::Lingering;
        return Step::Continue;
    }
    phase_ = Phase::Idle;
    turnWork_ += kBytesPerTurn / kAnswersPerTurn;
    return turnWork_ > kBytesPerTurn ? Step::Yield : Step::Continue;
}

// After the last answer: reads what the client still sends, briefly, so
// that closing does not reset the connection before it has read the answer.
Connection::Step Connection::lingerStep() {
    if (in_.size() < kFirstBuffer) {
        in_.resize(kFirstBuffer);
    }
    const ssize_t n = ::recv(fd(), in_.data(), in_.size(), MSG_DONTWAIT);
    if (n > 0) {
        drained_ += static_cast<size_t>(n);
        return drained_ >= kMaxDrained ? Step::Close : Step::Continue;
    }
    if (n < 0 && wouldBlock()) {
        return Clock::now() >= lingerDeadline_
                   ? Step::Close
                   : onWouldBlock(wait_type::wait_read, lingerDeadline_);
    }
    return n < 0 && errno == EINTR ? Step::Continue : Step::Close;
}

Connection::Step Connection::onWouldBlock(wait_type type, Clock::time_point deadline) {
    waitFor(type, deadline);
    return Step::Wait;
}

// Waits until the socket is ready or the deadline passes, whichever comes
// first; the other of the two is then ignored.
void Connection::waitFor(wait_type type, Clock::time_point deadline) {
    const uint64_t id = ++waitId_;
    timer_.expires_at(deadline);
    timer_.async_wait([self = shared_from_this(), id](const boost::system::error_code& ec) {
        if (ec || id != self->waitId_) {
            return;
        }
        ++self->waitId_;
        boost::system::error_code ignored;
        self->socket_.cancel(ignored);
        self->onTimeout();
    });
    socket_.async_wait(type, [self = shared_from_this(), id](const boost::system::error_code& ec) {
        if (id != self->waitId_) {
            return;
        }
        ++self->waitId_;
        self->timer_.cancel();
        if (ec) {
            self->close();
            return;
        }
        self->run();
    });
}

void Connection::onTimeout() {
    if (phase_ == Phase::Head) {
        refuse(408);
        run();
        return;
    }
    close();
}

void Connection::close() {
    if (phase_ == Phase::Writing) {
        logAnswer(bodySent_);  // the client left, or stopped reading, before the end
    }
    phase_ = Phase::Closed;
    boost::system::error_code ec;
    timer_.cancel();
    socket_.close(ec);
}

}  // namespace worlds
