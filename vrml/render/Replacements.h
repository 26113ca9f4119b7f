#pragma once
// The browser's own node types that the parser makes in place of the
// engine's: each is marked, so that what asks for a node's kind gets the
// engine's type it stands for.
#include <Inventor/SoType.h>

class SoNode;

namespace vrml {

// Makes every node of the engine's type that the parser creates one of ours.
void replaceType(SoType engines, SoType ours, SoType::instantiationMethod create);
bool isReplacement(SoType type);

template <typename T>
void* createReplacement() {
    return new T;
}

}  // namespace vrml
