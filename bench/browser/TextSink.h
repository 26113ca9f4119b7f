#pragma once
// Writes a large text file quickly: numbers are formatted in place and the
// text goes out in large blocks. Throws std::runtime_error when writing fails.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

class TextSink {
  public:
    explicit TextSink(const std::string& path);
    ~TextSink();
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    TextSink& text(std::string_view s);
    TextSink& integer(std::int64_t value);
    TextSink& fixed(double value, int decimals);
    // Flushes and closes; returns the size of the file in bytes.
    std::int64_t close();

  private:
    void flushIfFull();
    void flush();

    std::string path_;
    std::FILE* file_;
    std::string buffer_;
    std::int64_t written_ = 0;
};

}  // namespace bench
