#pragma once
// The two kinds of node that show another file: the VRML97 Inline (a list
// of URLs) and the VRML 1.0 WWWInline (one name), handled alike.
#include <Inventor/SoType.h>

#include <string>
#include <vector>

class SoField;
class SoNode;

namespace vrml {

bool isInlineType(SoType type);
bool isInlineNode(const SoNode* node);

std::vector<std::string> inlineUrls(const SoNode* node);
SoField* inlineUrlField(SoNode* node);  // a change there asks for another file
// Makes every URL absolute against base, quietly (see SceneResources).
void resolveInlineUrls(SoNode* node, const std::string& base);

SoNode* inlineScene(const SoNode* node);
// Shows scene, read from address, in the node; null shows nothing.
void showInlineScene(SoNode* node, SoNode* scene, const std::string& address);

}  // namespace vrml
