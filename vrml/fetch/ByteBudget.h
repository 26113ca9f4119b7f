#pragma once
// The bytes one world may hold in all the files it fetches together: each
// fetch of the world takes from it as bytes arrive and as they are
// decompressed, on whatever thread that happens; what cannot be taken fails
// the fetch at once.
#include <atomic>
#include <cstdint>
#include <string>

namespace vrml {

class ByteBudget {
  public:
    explicit ByteBudget(std::int64_t limit) : limit_(limit) {}

    // False, and nothing taken, when the bytes would pass the limit.
    bool take(std::int64_t bytes);
    void giveBack(std::int64_t bytes);
    std::int64_t used() const { return used_.load(); }
    std::int64_t limit() const { return limit_; }
    // "the world's files together are larger than 512 MB"
    std::string exceededReason() const;

  private:
    const std::int64_t limit_;
    std::atomic<std::int64_t> used_{0};
};

}  // namespace vrml
