#include "view/FileError.h"

#include <cerrno>

namespace {

constexpr char kAccessDenied[] = "Access to %1 was denied.";
constexpr char kNotFound[] = "%1 was not found.";
constexpr char kBadPath[] = "%1 contains an incorrect path.";
constexpr char kDiskFull[] = "Disk full while accessing %1.";
constexpr char kTooManyOpen[] = "%1 could not be opened because there are too many open files.";
constexpr char kHardIo[] = "A hardware I/O error was reported while accessing %1.";
constexpr char kGeneric[] = "An unexpected error occurred while accessing %1.";

const char* TemplateFor(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kAccessDenied;
        case ENOENT:
            return kNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return kBadPath;
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case EMFILE:
        case ENFILE:
            return kTooManyOpen;
        case EIO:
            return kHardIo;
        default:
            return kGeneric;
    }
}

}  // namespace

std::string FileErrorText(int error, const std::string& path) {
    std::string text = TemplateFor(error);
    text.replace(text.find("%1"), 2, path);
    return text;
}
