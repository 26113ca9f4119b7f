#pragma once
// What a parsed scene needs from elsewhere, found in one walk of it: the
// relative URLs of images, Inlines, Anchors and sounds are made absolute on
// the way (so they keep working, and can be written relative to any other
// place later), and the Inlines and images to fetch are listed.
#include <string>
#include <vector>

#include "vrml/load/SceneCheck.h"

class SoMFString;
class SoNode;

namespace vrml {

// The URLs of one image, in the order they are tried.
using ImageUrls = std::vector<std::string>;

struct SceneResources {
    std::vector<SoNode*>
        inlines;  // Inlines and WWWInlines in scene order, each once; the scene holds them
    std::vector<ImageUrls> images;      // absolute addresses, each list once
    std::vector<InlineUse> inlineUses;  // of a parsed document: where each Inline stands
};

// address: the document the scene was read from; empty leaves URLs as they are.
SceneResources collectResources(SoNode* scene, const std::string& address);

// ref as seen from the document at base; a place in a document ("#View") and
// script code stay as they are.
std::string resourceAddress(const std::string& base, const std::string& ref);

// The first URL of a list that is not empty, or empty.
std::string firstUrl(const SoMFString& urls);
// The URLs of a list that are not empty, in order.
std::vector<std::string> urlList(const SoMFString& urls);

}  // namespace vrml
