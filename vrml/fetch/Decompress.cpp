#include "vrml/fetch/Decompress.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "vrml/fetch/BoundedBuffer.h"
#include "vrml/fetch/FetchReason.h"

namespace vrml {
namespace {

constexpr char kDamagedGzip[] = "damaged gzip data";
constexpr char kIncompleteGzip[] = "incomplete gzip data";
constexpr char kDamagedBzip2[] = "damaged bzip2 data";
constexpr char kIncompleteBzip2[] = "incomplete bzip2 data";

constexpr std::size_t kChunk = 64 * 1024;
constexpr qsizetype kMaxFeed = 1 << 30;  // the libraries count input in unsigned int

enum class Format { Plain, Gzip, Bzip2 };

bool isGzipAt(const QByteArray& d, qsizetype at) {
    return d.size() - at >= 2 && static_cast<unsigned char>(d[at]) == 0x1f &&
           static_cast<unsigned char>(d[at + 1]) == 0x8b;
}

bool isBzip2At(const QByteArray& d, qsizetype at) {
    return d.size() - at >= 4 && d[at] == 'B' && d[at + 1] == 'Z' && d[at + 2] == 'h' &&
           d[at + 3] >= '1' && d[at + 3] <= '9';
}

Format detect(const QByteArray& data) {
    if (isGzipAt(data, 0)) {
        return Format::Gzip;
    }
    return isBzip2At(data, 0) ? Format::Bzip2 : Format::Plain;
}

// Output collected chunk by chunk, refused once it would pass a limit.
class Sink {
  public:
    Sink(std::int64_t maxBytes, std::shared_ptr<ByteBudget> budget)
        : out_(maxBytes, budget), budget_(std::move(budget)), max_(maxBytes) {}
    char* buffer() { return buf_; }
    // The reason why the output cannot take what was produced, or empty.
    std::string take(std::size_t produced) {
        switch (out_.append(buf_, static_cast<qsizetype>(produced))) {
            case BoundedBuffer::Append::Ok:
                return {};
            case BoundedBuffer::Append::TooLarge:
                return tooLargeReason(max_);
            case BoundedBuffer::Append::OverBudget:
                return budget_->exceededReason();
        }
        return {};
    }
    QByteArray release() { return out_.release(); }

  private:
    BoundedBuffer out_;
    std::shared_ptr<ByteBudget> budget_;
    std::int64_t max_;
    char buf_[kChunk];
};

unsigned int feedSize(const QByteArray& in, qsizetype offset) {
    return static_cast<unsigned int>(std::min(in.size() - offset, kMaxFeed));
}

bool fail(std::string* error, std::string reason) {
    if (error) {
        *error = std::move(reason);
    }
    return false;
}

// Inflates every gzip member; bytes after the last member that do not start
// another one are ignored, as gzip itself does.
bool gunzip(const QByteArray& in, Sink& sink, std::string* error) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) {
        return fail(error, kDamagedGzip);
    }
    qsizetype offset = 0;
    int ret = Z_OK;
    std::string reason;
    while (reason.empty()) {
        if (zs.avail_in == 0 && offset < in.size()) {
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData() + offset));
            zs.avail_in = feedSize(in, offset);
            offset += zs.avail_in;
        }
        zs.next_out = reinterpret_cast<Bytef*>(sink.buffer());
        zs.avail_out = kChunk;
        ret = inflate(&zs, Z_NO_FLUSH);
        if (reason = sink.take(kChunk - zs.avail_out); !reason.empty()) {
            break;
        }
        if (ret == Z_STREAM_END) {
            const qsizetype next = offset - zs.avail_in;
            if (!isGzipAt(in, next)) {
                break;
            }
            inflateReset(&zs);
        } else if (ret == Z_BUF_ERROR && zs.avail_in == 0 && offset >= in.size()) {
            reason = kIncompleteGzip;
        } else if (ret != Z_OK && ret != Z_BUF_ERROR) {
            reason = kDamagedGzip;
        }
    }
    inflateEnd(&zs);
    return reason.empty() || fail(error, reason);
}

bool bunzip2(const QByteArray& in, Sink& sink, std::string* error) {
    bz_stream bs{};
    if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK) {
        return fail(error, kDamagedBzip2);
    }
    qsizetype offset = 0;
    std::string reason;
    while (reason.empty()) {
        if (bs.avail_in == 0 && offset < in.size()) {
            bs.next_in = const_cast<char*>(in.constData() + offset);
            bs.avail_in = feedSize(in, offset);
            offset += bs.avail_in;
        }
        bs.next_out = sink.buffer();
        bs.avail_out = kChunk;
        const int ret = BZ2_bzDecompress(&bs);
        const std::size_t produced = kChunk - bs.avail_out;
        if (reason = sink.take(produced); !reason.empty()) {
            break;
        }
        if (ret == BZ_STREAM_END) {
            if (!isBzip2At(in, offset - bs.avail_in)) {
                break;
            }
            BZ2_bzDecompressEnd(&bs);
            const unsigned int left = bs.avail_in;
            char* const at = bs.next_in;
            bs = bz_stream{};
            BZ2_bzDecompressInit(&bs, 0, 0);
            bs.next_in = at;
            bs.avail_in = left;
        } else if (ret != BZ_OK) {
            reason = kDamagedBzip2;
        } else if (produced == 0 && bs.avail_in == 0 && offset >= in.size()) {
            reason = kIncompleteBzip2;
        }
    }
    BZ2_bzDecompressEnd(&bs);
    return reason.empty() || fail(error, reason);
}

}  // namespace

bool decompressIfNeeded(QByteArray& data, std::int64_t maxBytes, std::string* error,
                        const std::shared_ptr<ByteBudget>& budget) {
    const Format format = detect(data);
    if (format == Format::Plain) {
        return data.size() <= maxBytes || fail(error, tooLargeReason(maxBytes));
    }
    auto sink = std::make_unique<Sink>(maxBytes, budget);
    const bool ok =
        format == Format::Gzip ? gunzip(data, *sink, error) : bunzip2(data, *sink, error);
    if (ok) {
        const qsizetype compressed = data.size();
        data = sink->release();
        if (budget) {
            budget->giveBack(compressed);
        }
    }
    return ok;
}

}  // namespace vrml
