#include "vrml/fetch/BoundedBuffer.h"

#include <algorithm>

namespace vrml {
namespace {

constexpr qsizetype kFirstStep = 64 * 1024;

}  // namespace

BoundedBuffer::BoundedBuffer(std::int64_t maxBytes, std::shared_ptr<ByteBudget> budget)
    : max_(maxBytes), budget_(std::move(budget)) {}

BoundedBuffer::~BoundedBuffer() {
    clear();
}

void BoundedBuffer::clear() {
    data_ = QByteArray();
    if (budget_ && charged_ > 0) {
        budget_->giveBack(charged_);
    }
    charged_ = 0;
}

bool BoundedBuffer::grow(qsizetype needed) {
    const qsizetype capacity = data_.capacity();
    if (needed <= capacity) {
        return true;
    }
    const std::int64_t target = std::min<std::int64_t>(
        std::max<std::int64_t>({std::int64_t{capacity} * 2, needed, kFirstStep}), max_);
    const std::int64_t more = target - charged_;
    if (budget_ && more > 0 && !budget_->take(more)) {
        return false;
    }
    charged_ = std::max(charged_, target);
    data_.reserve(static_cast<qsizetype>(target));
    return true;
}

BoundedBuffer::Append BoundedBuffer::append(const char* data, qsizetype size) {
    if (size <= 0) {
        return Append::Ok;
    }
    if (std::int64_t{data_.size()} + size > max_) {
        return Append::TooLarge;
    }
    if (!grow(data_.size() + size)) {
        return Append::OverBudget;
    }
    data_.append(data, size);
    return Append::Ok;
}

BoundedBuffer::Append BoundedBuffer::expect(std::int64_t size) {
    if (size > max_) {
        return Append::TooLarge;
    }
    if (size <= data_.capacity()) {
        return Append::Ok;
    }
    const std::int64_t more = size - charged_;
    if (budget_ && more > 0 && !budget_->take(more)) {
        return Append::OverBudget;
    }
    charged_ = std::max(charged_, size);
    data_.reserve(static_cast<qsizetype>(size));
    return Append::Ok;
}

QByteArray BoundedBuffer::release() {
    charged_ = 0;
    return std::move(data_);
}

}  // namespace vrml
