#include "vrml/write/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vrml {
namespace {

constexpr const char* kCouldNotWrite = "Could not write ";
constexpr const char* kIsAFolder = "it is a folder";
constexpr const char* kTemporarySuffix = ".saving-XXXXXX";
constexpr mode_t kNewFileMode = 0666;

bool fail(const std::string& path, const std::string& reason, std::string* error) {
    if (error != nullptr) {
        *error = kCouldNotWrite + path + ": " + reason;
    }
    return false;
}

std::string lastError() {
    return std::strerror(errno);
}

// The file a path stands for: the target of a link, so the link stays.
std::string targetOf(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    return info.isSymLink() && info.exists() ? info.canonicalFilePath().toStdString() : path;
}

mode_t modeFor(const std::string& target) {
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A temporary file beside the target, removed unless it was renamed.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) {
        const std::string pattern = target + kTemporarySuffix;
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        fd_ = mkstemp(name_.data());
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (created_) {
            unlink(name_.data());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool closeFile() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }
    bool renameTo(const std::string& target) {
        if (rename(name_.data(), target.c_str()) != 0) {
            return false;
        }
        created_ = false;
        return true;
    }

  private:
    std::vector<char> name_;
    int fd_ = -1;
    bool created_ = false;
};

}  // namespace

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
    if (QFileInfo(QString::fromStdString(path)).isDir()) {
        return fail(path, kIsAFolder, error);
    }
    const std::string target = targetOf(path);
    const mode_t mode = modeFor(target);
    TemporaryFile file(target);
    if (!file.opened()) {
        return fail(path, lastError(), error);
    }
    if (!writeAll(file.fd(), bytes) || fchmod(file.fd(), mode) != 0 || fsync(file.fd()) != 0) {
        return fail(path, lastError(), error);
    }
    if (!file.closeFile()) {
        return fail(path, lastError(), error);
    }
    if (!file.renameTo(target)) {
        return fail(path, lastError(), error);
    }
    return true;
}

}  // namespace vrml
