#include "scene/BinFolderText.h"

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

std::string BinFileReference(const std::string& binFolder, const std::string& fileName) {
    const QString path =
        QFileInfo(QString::fromStdString(binFolder + "/" + fileName)).absoluteFilePath();
    return EscapeVrmlString(QUrl::fromLocalFile(path).toEncoded().toStdString());
}
