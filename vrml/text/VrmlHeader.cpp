#include "vrml/text/VrmlHeader.h"

#include <algorithm>

namespace vrml {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kVrml2Header = "#VRML V2.0 utf8";
constexpr std::string_view kVrml1Header = "#VRML V1.0 ascii";
constexpr const char* kNotVrml = "not a VRML file";
constexpr const char* kX3d = "an X3D world, not VRML97 or VRML 1.0";
constexpr const char* kBadHeader = "unsupported VRML header: ";
constexpr std::size_t kShownHeaderBytes = 40;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads the next blank-separated word of the line from pos on.
std::string_view nextWord(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    const std::size_t begin = pos;
    while (pos < line.size() && !isBlank(line[pos])) {
        ++pos;
    }
    return line.substr(begin, pos - begin);
}

bool looksLikeX3d(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = text.substr(first);
    return rest.starts_with("#X3D") || rest.starts_with("<?xml") || rest.starts_with("<X3D") ||
           rest.starts_with("<!DOCTYPE X3D");
}

std::string shown(std::string_view line) {
    std::string s(line.substr(0, kShownHeaderBytes));
    std::replace_if(
        s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return s;
}

}  // namespace

VrmlHeader readVrmlHeader(std::string_view bytes) {
    VrmlHeader h;
    std::size_t start = bytes.starts_with(kBom) ? kBom.size() : 0;
    std::string_view text = bytes.substr(start);
    std::size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd == std::string_view::npos) {
        lineEnd = text.size();
    }
    const std::string_view line = text.substr(0, lineEnd);
    if (!line.starts_with("#VRML")) {
        h.error = looksLikeX3d(text) ? kX3d : kNotVrml;
        return h;
    }
    std::size_t pos = 5;
    const bool blankAfterMark = pos < line.size() && isBlank(line[pos]);
    const std::string_view version = nextWord(line, pos);
    const std::string_view encoding = nextWord(line, pos);
    if (blankAfterMark && version == "V2.0" && encoding == "utf8") {
        h.version = 2;
        h.canonical = kVrml2Header;
    } else if (blankAfterMark && version == "V1.0" && encoding == "ascii") {
        h.version = 1;
        h.canonical = kVrml1Header;
    } else {
        h.error = kBadHeader + shown(line);
        return h;
    }
    h.bodyStart = start + lineEnd;
    return h;
}

}  // namespace vrml
