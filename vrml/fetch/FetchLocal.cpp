#include "vrml/fetch/FetchLocal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QMimeDatabase>

#include <cerrno>
#include <system_error>

#include "vrml/fetch/FetchReason.h"

namespace vrml {
namespace {

constexpr char kNoSuchFile[] = "no such file";
constexpr char kPermissionDenied[] = "permission denied";
constexpr char kIsFolder[] = "is a folder";
constexpr char kNotAFile[] = "not a regular file";
constexpr char kCancelled[] = "cancelled";

constexpr qsizetype kChunk = 1024 * 1024;

std::string errnoReason(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return kNoSuchFile;
        case EACCES:
        case EPERM:
            return kPermissionDenied;
        case EISDIR:
            return kIsFolder;
        default:
            return std::generic_category().message(err);
    }
}

// Closes the descriptor when reading ends, however it ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool setReason(std::string* reason, std::string text) {
    *reason = std::move(text);
    return false;
}

bool readAll(int fd, std::int64_t maxBytes, QByteArray* data, std::string* reason,
             const std::atomic<bool>* cancelled) {
    qsizetype used = 0;
    for (;;) {
        if (cancelled && cancelled->load()) {
            return setReason(reason, kCancelled);
        }
        if (data->size() < used + kChunk) {
            data->resize(used + kChunk);
        }
        const ssize_t n = ::read(fd, data->data() + used, static_cast<std::size_t>(kChunk));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return setReason(reason, errnoReason(errno));
        }
        if (n == 0) {
            break;
        }
        used += n;
        if (used > maxBytes) {
            return setReason(reason, tooLargeReason(maxBytes));
        }
    }
    data->resize(used);
    return true;
}

}  // namespace

bool readLocalFile(const std::string& path, std::int64_t maxBytes, QByteArray* data,
                   std::string* reason, const std::atomic<bool>* cancelled) {
    // Non-blocking, so that opening a named pipe cannot hang.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        return setReason(reason, errnoReason(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return setReason(reason, errnoReason(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return setReason(reason, kIsFolder);
    }
    if (!S_ISREG(st.st_mode)) {
        return setReason(reason, kNotAFile);
    }
    if (st.st_size > maxBytes) {
        return setReason(reason, tooLargeReason(maxBytes));
    }
    data->reserve(static_cast<qsizetype>(st.st_size) + 1);
    return readAll(fd.get(), maxBytes, data, reason, cancelled);
}

std::string localContentType(const std::string& path) {
    const QMimeDatabase db;
    return db.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension)
        .name()
        .toStdString();
}

}  // namespace vrml
