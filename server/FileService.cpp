#include "server/FileService.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "server/ByteRange.h"
#include "server/ContentTypes.h"

namespace worlds {
namespace {

constexpr size_t kCachedFileBytes = 64 * 1024;
constexpr size_t kCacheBytes = 64 * 1024 * 1024;
constexpr const char* kTextType = "text/plain";
constexpr const char* kNotFound = "Not found\n";
constexpr const char* kRefused = "Forbidden\n";
constexpr const char* kBadRange = "Range not satisfiable\n";

Response notFound() {
    Response r;
    r.setText(404, kNotFound, kTextType);
    return r;
}

// The status, type and range headers of an answer with size bytes, and the
// part of them to send; false for a range the file cannot give.
bool frame(Response& r, const Request& req, const std::string& type, size_t size, size_t& from,
           size_t& count) {
    const ByteRange range = byteRangeOf(req.range, size);
    r.headers.emplace_back("Accept-Ranges", "bytes");
    if (range.kind == ByteRange::Unsatisfiable) {
        r.setText(416, kBadRange, kTextType);
        r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return false;
    }
    r.contentType = type;
    from = 0;
    count = size;
    if (range.kind == ByteRange::Part) {
        r.status = 206;
        from = static_cast<size_t>(range.first);
        count = static_cast<size_t>(range.length);
        r.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-" +
                                                    std::to_string(from + count - 1) + "/" +
                                                    std::to_string(size));
    }
    return true;
}

}  // namespace

FileService::FileService(const PathResolver& resolver)
    : resolver_(resolver), cache_(kCachedFileBytes, kCacheBytes) {}

Response FileService::handle(const Request& req) {
    const ResolvedPath resolved = resolver_.resolve(req.url.path);
    if (resolved.verdict != PathVerdict::File) {
        if (resolved.verdict == PathVerdict::NotFound) {
            return notFound();
        }
        Response r;
        r.setText(403, kRefused, kTextType);
        return r;
    }
    const std::string type = contentTypeFor(resolved.file.filename().string());
    Response r;
    size_t from = 0;
    size_t count = 0;
    if (FileBytes bytes = cache_.read(resolved.file)) {
        if (frame(r, req, type, bytes->size(), from, count)) {
            r.setBytes(std::move(bytes), from, count);
        }
        return r;
    }
    auto open = std::make_shared<OpenFile>();
    open->fd = ::open(resolved.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (open->fd < 0 || ::fstat(open->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return notFound();
    }
    if (frame(r, req, type, static_cast<size_t>(st.st_size), from, count)) {
        r.setFile(std::move(open), from, count);
    }
    return r;
}

}  // namespace worlds
