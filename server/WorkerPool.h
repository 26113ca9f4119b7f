#pragma once
// The threads that serve connections, one connection at a time each; tells
// how many connections are waiting for a thread.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace worlds {

class WorkerPool : public httplib::TaskQueue {
  public:
    // waiting is kept up to date with the number of queued connections.
    WorkerPool(size_t threads, std::atomic<size_t>& waiting);
    ~WorkerPool() override;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

  private:
    void work();

    std::atomic<size_t>& waiting_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace worlds
