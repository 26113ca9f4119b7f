#include "vrml/script/ScriptSource.h"

#include <Inventor/fields/SoMFString.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vrml {
namespace {

constexpr std::string_view kLanguages[] = {"javascript:", "ecmascript:", "vrmlscript:"};
// Other languages a url may name, with a scheme of their own.
constexpr std::string_view kForeign[] = {"java:", "javaclass:"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    return s;
}

// A file of another language: Java classes.
bool foreignFile(std::string_view entry) {
    const auto end = entry.find_first_of("?#");
    const std::string_view path = entry.substr(0, end);
    return path.size() >= 6 && startsWithNoCase(path.substr(path.size() - 6), ".class");
}

}  // namespace

ScriptSource scriptSource(const std::vector<std::string>& url) {
    ScriptSource source;
    for (const std::string& raw : url) {
        const std::string_view entry = trimmed(raw);
        bool isInline = false;
        for (std::string_view lang : kLanguages) {
            if (startsWithNoCase(entry, lang)) {
                source.inlineCode = std::string(entry.substr(lang.size()));
                isInline = true;
                break;
            }
        }
        if (isInline) {
            return source;
        }
        const bool foreign =
            std::any_of(std::begin(kForeign), std::end(kForeign),
                        [&](std::string_view p) { return startsWithNoCase(entry, p); });
        if (!entry.empty() && !foreign && !foreignFile(entry)) {
            source.urls.emplace_back(entry);
        }
    }
    return source;
}

ScriptSource scriptSource(const SoMFString& url) {
    std::vector<std::string> entries;
    for (int i = 0; i < url.getNum(); ++i) {
        entries.emplace_back(url[i].getString());
    }
    return scriptSource(entries);
}

}  // namespace vrml
