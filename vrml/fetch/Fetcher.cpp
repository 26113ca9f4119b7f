#include "vrml/fetch/Fetcher.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <mutex>

#include "vrml/fetch/Decompress.h"
#include "vrml/fetch/FetchLocal.h"
#include "vrml/fetch/FetchReason.h"
#include "vrml/fetch/HttpTransfer.h"
#include "vrml/fetch/Url.h"

namespace vrml {
namespace {

constexpr char kNoAddress[] = "no address given";
constexpr char kNotValid[] = "not a valid address";
constexpr char kUnsupported[] = "unsupported address";
constexpr char kNoSuchFile[] = "no such file";

using Cancelled = std::shared_ptr<std::atomic<bool>>;

FetchResult failure(const std::string& address, const std::string& reason, int status = 0) {
    FetchResult r;
    r.address = address;
    r.finalAddress = address;
    r.httpStatus = status;
    r.error = failureText(address, reason);
    return r;
}

// Undoes gzip or bzip2 compression, twice for a compressed file sent
// compressed; a failure keeps the address and status.
FetchResult decompressed(FetchResult r, std::int64_t maxBytes,
                         const std::shared_ptr<ByteBudget>& budget) {
    std::string reason;
    for (int layer = 0; layer < 2; ++layer) {
        const qsizetype before = r.data.size();
        const char* const first = r.data.constData();
        if (!decompressIfNeeded(r.data, maxBytes, &reason, budget)) {
            return failure(r.address, reason, r.httpStatus);
        }
        if (r.data.size() == before && r.data.constData() == first) {
            break;  // it was not compressed
        }
    }
    return r;
}

// A '#' in a path may start a fragment or belong to the file name: the whole
// path is tried first.
bool readPath(const std::string& path, std::int64_t maxBytes, QByteArray* data, std::string* reason,
              const std::atomic<bool>& cancelled) {
    if (readLocalFile(path, maxBytes, data, reason, &cancelled)) {
        return true;
    }
    const std::string withoutFragment = splitFragment(path).first;
    return *reason == kNoSuchFile && withoutFragment != path &&
           readLocalFile(withoutFragment, maxBytes, data, reason, &cancelled);
}

FetchResult readLocal(const std::string& address, const std::string& path, std::int64_t maxBytes,
                      const std::atomic<bool>& cancelled,
                      const std::shared_ptr<ByteBudget>& budget) {
    FetchResult r;
    std::string reason;
    if (!readPath(path, maxBytes, &r.data, &reason, cancelled)) {
        return failure(address, reason);
    }
    if (budget && !budget->take(r.data.size())) {
        return failure(address, budget->exceededReason());
    }
    r.ok = true;
    r.address = address;
    r.finalAddress = address;
    r.contentType = localContentType(path);
    return decompressed(std::move(r), maxBytes, budget);
}

FetchResult fromOutcome(const std::string& address, HttpOutcome outcome) {
    if (!outcome.ok) {
        FetchResult r = failure(address, outcome.reason, outcome.httpStatus);
        r.finalAddress = outcome.finalAddress.empty() ? address : outcome.finalAddress;
        return r;
    }
    FetchResult r;
    r.ok = true;
    r.address = address;
    r.finalAddress = outcome.finalAddress;
    r.data = std::move(outcome.body);
    r.contentType = std::move(outcome.contentType);
    r.httpStatus = outcome.httpStatus;
    return r;
}

}  // namespace

struct Fetcher::Job {
    std::string address;
    Done done;
    Progress progress;
    std::unique_ptr<HttpTransfer> transfer;
    std::shared_ptr<ByteBudget> budget;
    Cancelled cancelled = std::make_shared<std::atomic<bool>>(false);
};

// Carries results from worker threads to the fetcher while it lives.
class Fetcher::Mailbox {
  public:
    explicit Mailbox(Fetcher* fetcher) : fetcher_(fetcher) {}

    void close() {
        const std::lock_guard<std::mutex> lock(mutex_);
        fetcher_ = nullptr;
    }

    // Thread-safe; the result is dropped once the fetcher is gone.
    void post(Id id, FetchResult result) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!fetcher_) {
            return;
        }
        Fetcher* f = fetcher_;
        QMetaObject::invokeMethod(
            f, [f, id, r = std::move(result)]() mutable { f->deliver(id, std::move(r)); },
            Qt::QueuedConnection);
    }

    // Runs work on a pool thread and posts what it returns.
    static void runInBackground(const std::shared_ptr<Mailbox>& mailbox, Id id,
                                std::function<FetchResult()> work) {
        QThreadPool::globalInstance()->start(
            [mailbox, id, work = std::move(work)] { mailbox->post(id, work()); });
    }

  private:
    std::mutex mutex_;
    Fetcher* fetcher_;
};

Fetcher::Fetcher(FetchLimits limits, QObject* parent)
    : QObject(parent),
      limits_(limits),
      network_(new QNetworkAccessManager(this)),
      mailbox_(std::make_shared<Mailbox>(this)) {
    useCache();
}

Fetcher::~Fetcher() {
    mailbox_->close();
    cancelAll();
}

void Fetcher::setLimits(FetchLimits limits) {
    limits_ = limits;
    useCache();
}

// The network layer keeps answers in the cache folder and asks the server
// again only as their cache headers say (a conditional request where it can).
void Fetcher::useCache() {
    if (limits_.cacheFolder.empty()) {
        network_->setCache(nullptr);
        return;
    }
    auto* cache = qobject_cast<QNetworkDiskCache*>(network_->cache());
    const QString folder = QDir(QString::fromStdString(limits_.cacheFolder)).absolutePath();
    if (cache == nullptr || QDir(cache->cacheDirectory()).absolutePath() != folder) {
        cache = new QNetworkDiskCache(network_);
        cache->setCacheDirectory(folder);
        network_->setCache(cache);  // takes it, and drops the one before
    }
    cache->setMaximumCacheSize(limits_.cacheMaxBytes);
}

Fetcher::Id Fetcher::fetch(const std::string& address, Done done, Progress progress,
                           std::shared_ptr<ByteBudget> budget) {
    const Id id = nextId_++;
    auto job = std::make_unique<Job>();
    job->address = address;
    job->done = std::move(done);
    job->progress = std::move(progress);
    job->budget = std::move(budget);
    jobs_.emplace(id, std::move(job));
    if (address.empty()) {
        failLater(id, kNoAddress);
    } else if (isRemote(address)) {
        startHttp(id, address);
    } else if (const std::string path = localPath(absoluteAddress(address)); !path.empty()) {
        startLocal(id, path);
    } else {
        failLater(id, kUnsupported);
    }
    return id;
}

void Fetcher::startLocal(Id id, const std::string& path) {
    const Job& job = *find(id);
    const std::int64_t maxBytes = limits_.maxBytes;
    Mailbox::runInBackground(
        mailbox_, id,
        [address = job.address, path, maxBytes, cancelled = job.cancelled, budget = job.budget] {
            return readLocal(address, path, maxBytes, *cancelled, budget);
        });
}

void Fetcher::startHttp(Id id, const std::string& address) {
    QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    url.setFragment(QString());
    if (!url.isValid() || url.host().isEmpty()) {
        failLater(id, kNotValid);
        return;
    }
    // The transfer never calls user code itself: both callbacks go through
    // the event loop, so the transfer is never destroyed inside its own code.
    auto onProgress = [this, id](std::int64_t received, std::int64_t total) {
        QMetaObject::invokeMethod(
            this, [this, id, received, total] { reportProgress(id, received, total); },
            Qt::QueuedConnection);
    };
    auto onFinished = [this, id](HttpOutcome outcome) {
        QMetaObject::invokeMethod(
            this, [this, id, o = std::move(outcome)]() mutable { httpFinished(id, std::move(o)); },
            Qt::QueuedConnection);
    };
    Job& job = *find(id);
    job.transfer =
        std::make_unique<HttpTransfer>(network_, limits_, job.budget, onProgress, onFinished);
    job.transfer->start(url);
}

void Fetcher::failLater(Id id, const std::string& reason) {
    FetchResult result = failure(find(id)->address, reason);
    QMetaObject::invokeMethod(
        this, [this, id, r = std::move(result)]() mutable { deliver(id, std::move(r)); },
        Qt::QueuedConnection);
}

void Fetcher::httpFinished(Id id, HttpOutcome outcome) {
    Job* job = find(id);
    if (!job) {
        return;
    }
    job->transfer.reset();
    FetchResult result = fromOutcome(job->address, std::move(outcome));
    if (!result.ok) {
        deliver(id, std::move(result));
        return;
    }
    Mailbox::runInBackground(
        mailbox_, id,
        [r = std::move(result), maxBytes = limits_.maxBytes, budget = job->budget]() mutable {
            return decompressed(std::move(r), maxBytes, budget);
        });
}

// Calls done with nothing of this fetcher touched afterwards: done may
// destroy it.
void Fetcher::deliver(Id id, FetchResult result) {
    auto it = jobs_.find(id);
    if (it == jobs_.end()) {
        return;
    }
    const std::unique_ptr<Job> job = std::move(it->second);
    jobs_.erase(it);
    if (job->done) {
        job->done(result);
    }
}

void Fetcher::reportProgress(Id id, std::int64_t received, std::int64_t total) {
    const Job* job = find(id);
    if (!job || !job->progress) {
        return;
    }
    const Progress progress = job->progress;  // the call may cancel the job
    progress(received, total);
}

void Fetcher::cancel(Id id) {
    auto it = jobs_.find(id);
    if (it == jobs_.end()) {
        return;
    }
    const std::unique_ptr<Job> job = std::move(it->second);
    jobs_.erase(it);
    job->cancelled->store(true);
}

void Fetcher::cancelAll() {
    const auto jobs = std::move(jobs_);
    jobs_.clear();
    for (const auto& [id, job] : jobs) {
        job->cancelled->store(true);
    }
}

int Fetcher::pending() const {
    return static_cast<int>(jobs_.size());
}

Fetcher::Job* Fetcher::find(Id id) {
    auto it = jobs_.find(id);
    return it == jobs_.end() ? nullptr : it->second.get();
}

}  // namespace vrml
