#pragma once
// Makes the engine's own text (an EXTERNPROTO declaration, a VRML 1.0
// scene) a file other browsers read the same: valid DEF names, no DEF for
// nodes nothing refers to, and URLs that resolve from the new place.
#include <functional>
#include <string>

namespace vrml {

class SavedUrls;

struct EngineTextFixOptions {
    const SavedUrls* urls = nullptr;
    // Whether a field of a node type holds URLs.
    std::function<bool(const std::string& type, const std::string& field)> isUrl;
};

std::string fixEngineText(std::string text, const EngineTextFixOptions& options);

}  // namespace vrml
