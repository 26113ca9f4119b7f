#include "vrml/fetch/HttpTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#if QT_CONFIG(ssl)
#include <QSslError>
#endif

#include "vrml/fetch/FetchReason.h"

namespace vrml {
namespace {

constexpr char kUserAgent[] = "Quorvane/0.1";
constexpr char kTooManyRedirects[] = "too many redirects";
constexpr char kDowngrade[] = "refused a redirect from https to http";
constexpr char kBadRedirect[] = "redirected to an unsupported address";
constexpr char kRefused[] = "connection refused";
constexpr char kHostNotFound[] = "host not found";
constexpr char kClosed[] = "the server closed the connection";
constexpr char kEndedEarly[] = "the answer ended early";
constexpr char kTls[] = "secure connection failed";
constexpr char kUnsupported[] = "unsupported address";
constexpr char kNetworkDown[] = "no network";
constexpr qint64 kReportEveryMs = 50;
// What the network layer reads ahead of us: it waits while this much is unread.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

}  // namespace

HttpTransfer::HttpTransfer(QNetworkAccessManager* network, const FetchLimits& limits,
                           std::shared_ptr<ByteBudget> budget, Progress progress, Finished finished)
    : network_(network),
      limits_(limits),
      progress_(std::move(progress)),
      finished_(std::move(finished)),
      budget_(budget),
      body_(limits.maxBytes, std::move(budget)) {
    watchdog_.setSingleShot(true);
    deadline_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this,
            [this] { fail(noAnswerReason(limits_.connectTimeoutMs)); });
    connect(&deadline_, &QTimer::timeout, this,
            [this] { fail(tookTooLongReason(limits_.totalTimeoutMs)); });
}

HttpTransfer::~HttpTransfer() {
    dropReply();
}

void HttpTransfer::start(const QUrl& url) {
    deadline_.start(limits_.totalTimeoutMs);
    request(url);
}

// Redirects are followed by the network layer (never from https to http, at
// most maxRedirects), and it ends a transfer that stalls; what it cannot say
// (no answer at all, other schemes, the whole time) the timers and the
// redirect check here do.
void HttpTransfer::request(const QUrl& url) {
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(limits_.maxRedirects);
    req.setTransferTimeout(limits_.stallTimeoutMs);
    req.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    // Compressed answers are undone by the fetcher, within its limits, never
    // by the network layer, which would decompress a bomb whole first.
    req.setRawHeader("Accept-Encoding", "identity");
    headersSeen_ = false;
    statusFailure_.clear();
    status_ = 0;
    total_ = -1;
    body_.clear();
    reply_ = network_->get(req);
    reply_->setReadBufferSize(kReadAheadBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpTransfer::onData);
    connect(reply_, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
    connect(reply_, &QNetworkReply::redirected, this, &HttpTransfer::onRedirected);
#if QT_CONFIG(ssl)
    connect(reply_, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        onTlsErrors(errors.isEmpty() ? QString() : errors.first().errorString());
    });
#endif
    watchdog_.start(limits_.connectTimeoutMs);
}

void HttpTransfer::onHeaders() {
    if (done_ || headersSeen_ || isFollowedRedirect()) {
        return;
    }
    headersSeen_ = true;
    watchdog_.stop();  // from now on the transfer time-out of the request
    status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!checkStatus()) {
        return;
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits_.maxBytes) {
        fail(tooLargeReason(limits_.maxBytes));
        return;
    }
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    const bool identity = encoding.isEmpty() || encoding == "identity";
    total_ = length.isValid() && identity ? length.toLongLong() : -1;
    if (total_ > 0 && body_.expect(total_) == BoundedBuffer::Append::OverBudget) {
        fail(budget_->exceededReason());
    }
}

// Notes an error status; true when the body is wanted. A redirect that
// reaches here was not followed (it named no place). An error answer runs to
// its end (unread): aborting it early makes the network layer report the
// error twice.
bool HttpTransfer::checkStatus() {
    if (status_ != 0 && !isSuccess(status_)) {
        statusFailure_ = httpStatusReason(status_);
        return false;
    }
    return true;
}

// The head of a redirect that the network layer goes on to follow.
bool HttpTransfer::isFollowedRedirect() const {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return isRedirectStatus(status) && reply_->hasRawHeader("Location");
}

// Only web addresses are followed; the network layer checks the rest.
void HttpTransfer::onRedirected(const QUrl& target) {
    const QString scheme = target.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fail(kBadRedirect);
    }
}

void HttpTransfer::onData() {
    if (done_) {
        return;
    }
    onHeaders();
    if (done_) {
        return;
    }
    if (!statusFailure_.empty()) {
        reply_->readAll();
    } else if (takeData()) {
        reportProgress(false);
    }
}

// Moves what arrived into the body; false (and failed) past the size limit.
bool HttpTransfer::takeData() {
    const QByteArray chunk = reply_->readAll();
    switch (body_.append(chunk.constData(), chunk.size())) {
        case BoundedBuffer::Append::Ok:
            return true;
        case BoundedBuffer::Append::TooLarge:
            fail(tooLargeReason(limits_.maxBytes));
            return false;
        case BoundedBuffer::Append::OverBudget:
            fail(budget_->exceededReason());
            return false;
    }
    return false;
}

void HttpTransfer::onFinished() {
    if (done_) {
        return;
    }
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        onHeaders();
    }
    if (done_) {
        return;
    }
    if (!statusFailure_.empty()) {
        fail(statusFailure_);
    } else if (reply_->error() != QNetworkReply::NoError) {
        fail(networkReason());
    } else if (takeData()) {
        succeed();
    }
}

void HttpTransfer::onTlsErrors(const QString& first) {
    tlsDetail_ = first.toStdString();
}

void HttpTransfer::reportProgress(bool force) {
    const auto received = static_cast<std::int64_t>(body_.size());
    if (!progress_ || received == reported_) {
        return;
    }
    if (!force && sinceReport_.isValid() && sinceReport_.elapsed() < kReportEveryMs) {
        return;
    }
    sinceReport_.start();
    reported_ = received;
    progress_(received, total_);
}

std::string HttpTransfer::networkReason() const {
    switch (reply_->error()) {
        case QNetworkReply::ConnectionRefusedError:
            return kRefused;
        case QNetworkReply::HostNotFoundError:
            return kHostNotFound;
        case QNetworkReply::RemoteHostClosedError:
            return headersSeen_ ? kEndedEarly : kClosed;
        case QNetworkReply::SslHandshakeFailedError:
            return tlsDetail_.empty() ? kTls : std::string(kTls) + " (" + tlsDetail_ + ")";
        case QNetworkReply::ProtocolUnknownError:  // also a redirect to another scheme
            return isRedirectStatus(
                       reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
                       ? kBadRedirect
                       : kUnsupported;
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
            return kNetworkDown;
        case QNetworkReply::TooManyRedirectsError:
            return kTooManyRedirects;
        case QNetworkReply::InsecureRedirectError:
            return kDowngrade;
        case QNetworkReply::OperationCanceledError:  // the request's transfer time-out
        case QNetworkReply::TimeoutError:
            return noAnswerReason(limits_.stallTimeoutMs);
        default:
            return reply_->errorString().toStdString();
    }
}

void HttpTransfer::fail(const std::string& reason) {
    HttpOutcome outcome;
    outcome.httpStatus = status_;
    if (status_ == 0 && reply_) {  // a redirect answer, not shown as headers
        outcome.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    outcome.reason = reason;
    if (reply_) {
        outcome.finalAddress = reply_->url().toString(QUrl::FullyEncoded).toStdString();
    }
    finish(std::move(outcome));
}

void HttpTransfer::succeed() {
    reportProgress(true);
    HttpOutcome outcome;
    outcome.ok = true;
    outcome.httpStatus = status_;
    outcome.finalAddress = reply_->url().toString(QUrl::FullyEncoded).toStdString();
    outcome.contentType =
        reply_->header(QNetworkRequest::ContentTypeHeader).toString().toStdString();
    outcome.body = body_.release();
    finish(std::move(outcome));
}

void HttpTransfer::finish(HttpOutcome outcome) {
    done_ = true;
    watchdog_.stop();
    deadline_.stop();
    dropReply();
    if (finished_) {
        finished_(std::move(outcome));
    }
}

// The reply may be inside one of its own signals: abort it quietly and let
// the event loop delete it.
void HttpTransfer::dropReply() {
    if (!reply_) {
        return;
    }
    disconnect(reply_, nullptr, this, nullptr);
    reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
}

}  // namespace vrml
