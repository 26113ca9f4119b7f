#include "view/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "view/FileError.h"

namespace {

constexpr char kTempSuffix[] = ".XXXXXX";

[[noreturn]] void ThrowFileError(int error, const std::string& path) {
    throw CFileException(FileErrorText(error, path));
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Fills the temporary file; on failure removes it and throws.
void FillTemp(int fd, const std::string& tempPath, const std::string& path,
              const std::string& bytes) {
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tempPath.c_str());
        ThrowFileError(written ? errno : error, path);
    }
}

}  // namespace

void ReplaceFileContent(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        ThrowFileError(ENOENT, path);
    }
    std::string pattern = path + kTempSuffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        ThrowFileError(errno, path);
    }
    const std::string tempPath(name.data());
    FillTemp(fd, tempPath, path, bytes);
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        ThrowFileError(error, path);
    }
}
