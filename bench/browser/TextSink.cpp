#include "TextSink.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

constexpr std::size_t kBlock = 1 << 20;

std::runtime_error writeError(const std::string& path) {
    return std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace

TextSink::TextSink(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) {
        throw writeError(path_);
    }
    buffer_.reserve(kBlock + 256);
}

TextSink::~TextSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

TextSink& TextSink::text(std::string_view s) {
    buffer_.append(s);
    flushIfFull();
    return *this;
}

TextSink& TextSink::integer(std::int64_t value) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, r.ptr);
    flushIfFull();
    return *this;
}

TextSink& TextSink::fixed(double value, int decimals) {
    char digits[64];
    const auto r =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    buffer_.append(digits, r.ptr);
    flushIfFull();
    return *this;
}

void TextSink::flushIfFull() {
    if (buffer_.size() >= kBlock) {
        flush();
    }
}

void TextSink::flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        throw writeError(path_);
    }
    written_ += static_cast<std::int64_t>(buffer_.size());
    buffer_.clear();
}

std::int64_t TextSink::close() {
    flush();
    const int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0) {
        throw writeError(path_);
    }
    return written_;
}

}  // namespace bench
