#include "server/FileService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "server/ContentTypes.h"

namespace worlds {
namespace {

constexpr size_t kCachedFileBytes = 1024 * 1024;
constexpr size_t kCacheBytes = 64 * 1024 * 1024;
constexpr size_t kChunkBytes = 64 * 1024;
constexpr const char* kTextType = "text/plain";
constexpr const char* kNotFound = "Not found\n";
constexpr const char* kRefused = "Forbidden\n";

// An open file that closes itself when the last answer using it is done.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

FileService::FileService(const PathResolver& resolver)
    : resolver_(resolver), cache_(kCachedFileBytes, kCacheBytes) {}

void FileService::handle(const httplib::Request& req, httplib::Response& res) {
    const ResolvedPath resolved = resolver_.resolve(req.path);
    if (resolved.verdict != PathVerdict::File) {
        const bool refused = resolved.verdict == PathVerdict::Refused;
        res.status = refused ? 403 : 404;
        res.set_content(refused ? kRefused : kNotFound, kTextType);
        return;
    }
    if (FileBytes bytes = cache_.read(resolved.file)) {
        res.set_content(*bytes, contentTypeFor(resolved.file.filename().string()).c_str());
        return;
    }
    streamLarge(resolved.file, res);
}

void FileService::streamLarge(const std::filesystem::path& file, httplib::Response& res) {
    auto open = std::make_shared<OpenFile>();
    open->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (open->fd < 0 || ::fstat(open->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        res.status = 404;
        res.set_content(kNotFound, kTextType);
        return;
    }
    const std::string type = contentTypeFor(file.filename().string());
    res.set_content_provider(static_cast<size_t>(st.st_size), type.c_str(),
                             [open](size_t offset, size_t length, httplib::DataSink& sink) {
                                 char chunk[kChunkBytes];
                                 const ssize_t n =
                                     ::pread(open->fd, chunk, std::min(length, sizeof chunk),
                                             static_cast<off_t>(offset));
                                 return n > 0 && sink.write(chunk, static_cast<size_t>(n));
                             });
}

}  // namespace worlds
