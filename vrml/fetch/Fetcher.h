#pragma once
// Stage fetch (vrml/fetch/): takes an address, gives its bytes from a file
// or the web, decompressed, or a reason in plain words.
//
// Fetches worlds and resources from files and over http(s) without blocking
// the event loop: reading, downloading and decompressing happen in the
// background, and every answer arrives later from the Qt event loop.
#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "vrml/fetch/ByteBudget.h"
#include "vrml/fetch/FetchLimits.h"

class QNetworkAccessManager;

namespace vrml {

class HttpTransfer;
struct HttpOutcome;

struct FetchResult {
    bool ok = false;
    std::string address;       // as asked
    std::string finalAddress;  // after redirects
    QByteArray data;           // decompressed
    std::string contentType;
    int httpStatus = 0;
    std::string error;  // "Could not load ADDRESS: REASON"
};

class Fetcher : public QObject {
  public:
    using Id = std::uint64_t;  // never 0
    using Done = std::function<void(const FetchResult&)>;
    using Progress =
        std::function<void(std::int64_t received, std::int64_t total)>;  // total -1: unknown

    explicit Fetcher(FetchLimits limits = {}, QObject* parent = nullptr);
    ~Fetcher() override;  // pending fetches end silently

    void setLimits(FetchLimits limits);  // for fetches started afterwards
    const FetchLimits& limits() const { return limits_; }

    // Starts fetching an absolute path, a file: URL or an http(s) URL (a
    // fragment is ignored). done is called exactly once, always later from
    // the event loop, unless the fetch is cancelled or the fetcher destroyed
    // first. Both callbacks may start and cancel fetches and may destroy the
    // fetcher. Progress is reported for downloads only. With a budget, the
    // bytes fetched and decompressed are taken from it as they come.
    Id fetch(const std::string& address, Done done, Progress progress = {},
             std::shared_ptr<ByteBudget> budget = nullptr);
    void cancel(Id id);  // done is never called for a cancelled fetch
    void cancelAll();
    int pending() const;

  private:
    struct Job;
    class Mailbox;

    void startLocal(Id id, const std::string& path);
    void startHttp(Id id, const std::string& address);
    void useCache();
    void failLater(Id id, const std::string& reason);
    void httpFinished(Id id, HttpOutcome outcome);
    void deliver(Id id, FetchResult result);
    void reportProgress(Id id, std::int64_t received, std::int64_t total);
    Job* find(Id id);

    FetchLimits limits_;
    QNetworkAccessManager* network_;
    std::shared_ptr<Mailbox> mailbox_;
    std::unordered_map<Id, std::unique_ptr<Job>> jobs_;
    Id nextId_ = 1;
};

}  // namespace vrml
