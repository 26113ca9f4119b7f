#pragma once
// Parses one document's text (already made safe) with the engine, with the
// document's address as the base for its relative references, the fetched
// EXTERNPROTO files at hand, and the engine's messages caught.
#include <map>
#include <string>
#include <vector>

#include "vrml/WorldLoader.h"

class SoNode;

namespace vrml {

// EXTERNPROTO files fetched before the parse, by document address.
struct ExternFile {
    std::string text;  // made safe
    int version = 2;
};
using ExternFiles = std::map<std::string, ExternFile>;

struct ParsedDocument {
    SceneRef scene;
    std::string error;
    std::vector<std::string> warnings;
};

ParsedDocument parseDocument(const std::string& text, int version, const std::string& address,
                             const ExternFiles& externs);

// Fragments of several nodes come back as one plain group (which does not
// shut their lights in); a single node as itself.
SoNode* unwrapFragment(SoNode* root);

// Rewrites the relative URLs of images, Inlines, Anchors and sounds in the
// scene against the document's address, so they keep working (and can be
// written relative to any other place later).
void absolutizeUrls(SoNode* scene, const std::string& address);

// The address of the document being parsed right now, or empty.
const std::string& currentParseAddress();

}  // namespace vrml
