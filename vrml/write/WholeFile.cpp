#include "vrml/write/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace vrml {
namespace {

constexpr const char* kCouldNotWrite = "Could not write ";
constexpr const char* kIsAFolder = "it is a folder";
constexpr const char* kReadOnly = "the file is read-only";

bool fail(const std::string& path, int number, const std::string& reason, std::string* error,
          int* errorNumber) {
    if (error != nullptr) {
        *error = kCouldNotWrite + path + ": " + reason;
    }
    if (errorNumber != nullptr) {
        *errorNumber = number;
    }
    return false;
}

// An existing file the user may not write, or made read-only: a process
// that may write anything still leaves it alone.
bool readOnly(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    return access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

// errno as the failed call left it, or fallback when it left none.
int lastErrno(int fallback) {
    return errno != 0 ? errno : fallback;
}

}  // namespace

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* error,
                    int* errorNumber) {
    if (QFileInfo(QString::fromStdString(path)).isDir()) {
        return fail(path, EISDIR, kIsAFolder, error, errorNumber);
    }
    if (readOnly(path)) {
        return fail(path, EACCES, kReadOnly, error, errorNumber);
    }
    // Unbuffered: a short write (a full disk, a size limit) shows in the
    // count written, which a buffered flush would not report.
    QSaveFile file(QString::fromStdString(path));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return fail(path, lastErrno(EACCES), file.errorString().toStdString(), error, errorNumber);
    }
    errno = 0;
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit()) {
        return fail(path, lastErrno(EIO), file.errorString().toStdString(), error, errorNumber);
    }
    return true;
}

}  // namespace vrml
