#include "vrml/text/Sanitizer.h"
#include "vrml/text/Vrml1Strings.h"

#include <algorithm>
#include <cstring>

#include "vrml/text/FieldCatalog.h"
#include "vrml/text/SceneScanner.h"
#include "vrml/text/VrmlHeader.h"

namespace vrml {
namespace {

constexpr const char* kNulBytes = "NUL bytes blanked";
constexpr const char* kHeaderless = "line 1: no VRML header; read as VRML97";
constexpr std::string_view kVrml97Header = "#VRML V2.0 utf8\n";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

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

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Skips blank and comment lines; false when a comment names VRML (a broken
// header, not a missing one).
bool skipLeadingComments(std::string_view text, std::size_t& pos) {
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        if (c != '#') {
            return true;
        }
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        if (text.substr(pos, end - pos).find("VRML") != std::string_view::npos) {
            return false;
        }
        pos = end;
    }
    return true;
}

// A model part written to be inlined: no header, and the first word opens a
// node or declares something ("Transform {", "DEF J1 Transform {").
bool startsAsVrml97(std::string_view text) {
    std::size_t first = 0;
    if (!skipLeadingComments(text, first) || first >= text.size() || !isNameStart(text[first])) {
        return false;
    }
    std::size_t end = first;
    while (end < text.size() &&
           (isNameStart(text[end]) || (text[end] >= '0' && text[end] <= '9'))) {
        ++end;
    }
    const std::string_view word = text.substr(first, end - first);
    if (word == "DEF" || word == "PROTO" || word == "EXTERNPROTO" || word == "ROUTE") {
        return true;
    }
    const std::size_t next = text.find_first_not_of(" \t\r\n", end);
    return next != std::string_view::npos && text[next] == '{' && word[0] >= 'A' && word[0] <= 'Z';
}

// The header a file without one is read with, on a line of its own.
VrmlHeader assumedHeader(std::string_view bytes) {
    VrmlHeader header;
    header.version = 2;
    header.canonical = kVrml97Header;
    header.bodyStart = bytes.starts_with(kBom) ? kBom.size() : 0;
    return header;
}

}  // namespace

SanitizeResult sanitizeVrml(std::string_view bytes, const SanitizeOptions& options) {
    SanitizeResult result;
    VrmlHeader header = readVrmlHeader(bytes);
    const bool headerless =
        header.version == 0 && options.readHeaderless &&
        startsAsVrml97(bytes.starts_with(kBom) ? bytes.substr(kBom.size()) : bytes);
    if (headerless) {
        header = assumedHeader(bytes);
    }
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
    if (headerless) {
        warnings.emplace_back(kHeaderless);
    }
    if (const int nulLine = blankNulBytes(text)) {
        warnings.push_back("line " + std::to_string(nulLine) + ": " + kNulBytes);
    }
    if (header.version == 1) {
        mendVrml1Strings(text, header.canonical.size());
    }
    SceneScanner scanner(text, header.canonical.size(), header.version, options, engineCatalog());
    scanner.keepOriginal(bytes, static_cast<std::ptrdiff_t>(header.bodyStart) -
                                    static_cast<std::ptrdiff_t>(header.canonical.size()));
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
    result.protos = scanner.protoOutlines();
    result.expansion = scanner.expansion();
    result.lists = scanner.takenLists();
    result.text = std::move(text);
    return result;
}

}  // namespace vrml
