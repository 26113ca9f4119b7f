#include "vrml/Sanitizer.h"

#include <cstring>

#include "vrml/FieldCatalog.h"
#include "vrml/SceneScanner.h"
#include "vrml/VrmlHeader.h"

namespace vrml {
namespace {

constexpr const char* kNulBytes = "NUL bytes blanked";

int lineAt(const std::string& text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        line += text[i] == '\n';
    }
    return line;
}

// The engine stops reading at a NUL byte; they become blanks. Returns the
// line of the first, or 0.
int blankNulBytes(std::string& text) {
    char* p = static_cast<char*>(std::memchr(text.data(), '\0', text.size()));
    if (p == nullptr) {
        return 0;
    }
    const int line = lineAt(text, static_cast<std::size_t>(p - text.data()));
    char* const end = text.data() + text.size();
    while (p != nullptr) {
        *p = ' ';
        p = static_cast<char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
    }
    return line;
}

}  // namespace

SanitizeResult sanitizeVrml(std::string_view bytes, const SanitizeOptions& options) {
    SanitizeResult result;
    const VrmlHeader header = readVrmlHeader(bytes);
    if (header.version == 0) {
        result.error = header.error;
        return result;
    }
    result.version = header.version;
    std::string text;
    text.reserve(header.canonical.size() + bytes.size() - header.bodyStart);
    text += header.canonical;
    text.append(bytes.substr(header.bodyStart));
    std::vector<std::string> warnings;
    if (const int nulLine = blankNulBytes(text)) {
        warnings.push_back("line " + std::to_string(nulLine) + ": " + kNulBytes);
    }
    SceneScanner scanner(text, header.canonical.size(), header.version, options, engineCatalog());
    const bool ok = scanner.run();
    for (std::string& w : scanner.takeWarnings()) {
        warnings.push_back(std::move(w));
    }
    result.warnings = std::move(warnings);
    if (!ok) {
        result.error = scanner.error();
        return result;
    }
    result.ok = true;
    result.externProtoUrls = scanner.externProtoUrls();
    result.text = std::move(text);
    return result;
}

}  // namespace vrml
