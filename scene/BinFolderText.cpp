#include "scene/BinFolderText.h"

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
    return EscapeVrmlString(binFolder) + "/" + fileName;
}
