#pragma once
// Makes the engine's written text (a PROTO declaration, a VRML 1.0 scene) a
// file other browsers read the same: valid DEF names in every scope, no DEF
// for nodes nothing refers to, URLs that resolve from the new place, and
// the ROUTEs of a PROTO body, which the engine leaves out.
#include <functional>
#include <string>
#include <vector>

#include "vrml/ProtoFacts.h"

namespace vrml {

class SavedUrls;

struct EngineTextFixOptions {
    const SavedUrls* urls = nullptr;
    // Whether a field of a node type (or of a PROTO's interface) holds URLs.
    std::function<bool(const std::string& type, const std::string& field)> isUrl;
    // Added at the end of the first PROTO body of the text.
    std::vector<NamedRoute> bodyRoutes;
};

std::string fixEngineText(std::string text, const EngineTextFixOptions& options);

}  // namespace vrml
