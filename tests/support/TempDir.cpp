#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <sstream>

namespace qvtest {

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::string full = file(name);
    QDir().mkpath(QFileInfo(QString::fromStdString(full)).absolutePath());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string sourcePath(const std::string& relative) {
    return std::string(QV_SOURCE_DIR) + "/" + relative;
}

}  // namespace qvtest
