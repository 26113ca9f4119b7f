#include "view/ReplaceFile.h"

#include <cerrno>

#include "view/FileError.h"
#include "vrml/write/WholeFile.h"

void ReplaceFileContent(const std::string& path, const std::string& bytes) {
    int error = 0;
    if (path.empty()) {
        throw CFileException(FileErrorText(ENOENT, path));
    }
    if (!vrml::writeWholeFile(path, bytes, nullptr, &error)) {
        throw CFileException(FileErrorText(error, path));
    }
}
