#include "vrml/fetch/ByteBudget.h"

#include "vrml/fetch/FetchReason.h"

namespace vrml {
namespace {

constexpr const char* kWorldTooLarge = "the world's files together are larger than ";

}  // namespace

bool ByteBudget::take(std::int64_t bytes) {
    std::int64_t now = used_.load();
    do {
        if (bytes > limit_ - now) {
            return false;
        }
    } while (!used_.compare_exchange_weak(now, now + bytes));
    return true;
}

void ByteBudget::giveBack(std::int64_t bytes) {
    used_.fetch_sub(bytes);
}

std::string ByteBudget::exceededReason() const {
    return kWorldTooLarge + sizeText(limit_);
}

}  // namespace vrml
