#pragma once
// One http(s) download for the fetcher: the request, redirects, size limit
// and timers.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <string>

#include "vrml/fetch/BoundedBuffer.h"
#include "vrml/fetch/FetchLimits.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace vrml {

struct HttpOutcome {
    bool ok = false;
    QByteArray body;  // as received (a transfer encoding undone, a compressed file not)
    std::string finalAddress;
    std::string contentType;
    int httpStatus = 0;
    std::string reason;  // why it failed, in plain words
};

// Calls progress as bytes arrive (at most every few milliseconds, and once
// more at the end) and finished exactly once, never from inside start().
// Destroying it aborts the download silently. It must not be destroyed from
// inside one of its own callbacks.
class HttpTransfer : public QObject {
  public:
    using Progress = std::function<void(std::int64_t received, std::int64_t total)>;
    using Finished = std::function<void(HttpOutcome)>;

    // budget: the world's, or null.
    HttpTransfer(QNetworkAccessManager* network, const FetchLimits& limits,
                 std::shared_ptr<ByteBudget> budget, Progress progress, Finished finished);
    ~HttpTransfer() override;

    void start(const QUrl& url);

  private:
    void request(const QUrl& url);
    void onHeaders();
    void onData();
    void onFinished();
    void onTlsErrors(const QString& first);
    bool checkStatus();
    void onRedirected(const QUrl& target);
    bool isFollowedRedirect() const;
    bool takeData();
    void reportProgress(bool force);
    void fail(const std::string& reason);
    void succeed();
    void finish(HttpOutcome outcome);
    void dropReply();
    std::string networkReason() const;

    QNetworkAccessManager* network_;
    FetchLimits limits_;
    Progress progress_;
    Finished finished_;

    QNetworkReply* reply_ = nullptr;
    QTimer watchdog_;  // no answer at all for too long
    QTimer deadline_;  // the whole download took too long
    QElapsedTimer sinceReport_;
    std::shared_ptr<ByteBudget> budget_;
    BoundedBuffer body_;
    std::int64_t total_ = -1;
    std::int64_t reported_ = -1;
    int status_ = 0;
    bool headersSeen_ = false;
    bool done_ = false;
    std::string statusFailure_;  // an error status, reported once the answer ends
    std::string tlsDetail_;
};

}  // namespace vrml
