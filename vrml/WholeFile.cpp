#include "vrml/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace vrml {
namespace {

constexpr const char* kCouldNotWrite = "Could not write ";
constexpr const char* kIsAFolder = "it is a folder";

bool fail(const std::string& path, const std::string& reason, std::string* error) {
    if (error != nullptr) {
        *error = kCouldNotWrite + path + ": " + reason;
    }
    return false;
}

}  // namespace

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
    const QString name = QString::fromStdString(path);
    if (QFileInfo(name).isDir()) {
        return fail(path, kIsAFolder, error);
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(path, file.errorString().toStdString(), error);
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        return fail(path, file.errorString().toStdString(), error);  // the temporary file goes
    }
    if (!file.commit()) {
        return fail(path, file.errorString().toStdString(), error);
    }
    return true;
}

}  // namespace vrml
