#include "scene/PrintedNumber.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kFixedDecimals = 6;
// Enough for the largest double with six decimals.
constexpr std::size_t kFixedBufferSize = 400;

}  // namespace

std::string PrintFixed(double value) {
    if (!std::isfinite(value)) {
        if (std::isnan(value)) {
            return std::signbit(value) ? "-nan" : "nan";
        }
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[kFixedBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, kFixedDecimals);
    return std::string(buffer, result.ptr);
}
