#pragma once
// The bytes of one fetch as they arrive: never more than the fetch's own
// limit, and taken from the world's budget as the buffer grows. It grows
// in steps no larger than the limit allows, so it never holds much more
// than it has been given. Dropped unreleased, it gives its bytes back.
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "vrml/fetch/ByteBudget.h"

namespace vrml {

class BoundedBuffer {
  public:
    enum class Append { Ok, TooLarge, OverBudget };

    BoundedBuffer(std::int64_t maxBytes, std::shared_ptr<ByteBudget> budget);
    ~BoundedBuffer();
    BoundedBuffer(const BoundedBuffer&) = delete;
    BoundedBuffer& operator=(const BoundedBuffer&) = delete;

    Append append(const char* data, qsizetype size);
    // Room for exactly this many bytes, when the size is known ahead.
    Append expect(std::int64_t size);
    qsizetype size() const { return data_.size(); }
    // The bytes, which stay counted in the budget from now on.
    QByteArray release();
    void clear();

  private:
    bool grow(qsizetype needed);

    std::int64_t max_;
    std::shared_ptr<ByteBudget> budget_;
    QByteArray data_;
    std::int64_t charged_ = 0;
};

}  // namespace vrml
