#pragma once
// The text pre-pass that makes a VRML world safe and loadable before the
// engine parses it: the header is normalised, input that would crash the
// engine is refused, and what the engine does not know is blanked out.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vrml {

struct SanitizeOptions {
    int maxDepth = 4000;                    // nesting of { and [ ; deeper is refused
    std::size_t maxTokenBytes = 64 * 1024;  // a longer identifier or unterminated string is refused
    std::size_t maxStringBytes = 16 * 1024 * 1024;  // a longer terminated string is refused
    std::size_t maxNumberBytes = 256;               // a longer number is refused
    std::size_t maxWarnings = 200;                  // further warnings are only counted
};

struct SanitizeResult {
    bool ok = false;
    std::string text;                          // what the engine should parse
    std::string error;                         // when !ok: the reason in plain words
    std::vector<std::string> warnings;         // each skipped node, field or route with its line
    int version = 0;                           // 1 for VRML 1.0, 2 for VRML97
    std::vector<std::string> externProtoUrls;  // url strings of every EXTERNPROTO kept, in order
};

// bytes: the whole file, already decompressed. Needs the engine started
// (vrml::initEngine()); call it from the thread that runs the engine.
SanitizeResult sanitizeVrml(std::string_view bytes, const SanitizeOptions& options = {});

}  // namespace vrml
