#include "scene/OverrideFile.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> ReadOverrideFile(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    for (int c = std::fgetc(file.get()); c != EOF && c != '\0'; c = std::fgetc(file.get())) {
        text.push_back(static_cast<char>(c));
    }
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;  // a folder of that name opens but cannot be read
    }
    return text;
}
