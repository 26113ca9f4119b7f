#include "view/VrmlString.h"

#include <QFileInfo>
#include <QUrl>

std::string EscapeVrmlString(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            escaped.push_back('\\');
        }
        escaped.push_back(c);
    }
    return escaped;
}

std::string LocalFileUrl(const std::string& path) {
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    return QUrl::fromLocalFile(absolute).toEncoded().toStdString();
}
