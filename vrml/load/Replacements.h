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
// The engine's type that a replacement stands for; any other type itself.
SoType replacedEngineType(SoType type);

template <typename T>
void* createReplacement() {
    return new T;
}

// Registers Ours and makes the parser create it where it would create Engines.
template <typename Ours, typename Engines>
void installReplacement() {
    Ours::initClass();
    replaceType(Engines::getClassTypeId(), Ours::getClassTypeId(), &createReplacement<Ours>);
}

}  // namespace vrml

// The type system's part of a replacement Name of Base, written under the
// engine's own name of Base.
#define QV_REPLACEMENT_SOURCE(Name, Base, EngineName) \
    SO_NODE_SOURCE(Name);                             \
    void Name::initClass() {                          \
        SO_NODE_INIT_CLASS(Name, Base, EngineName);   \
    }                                                 \
    Name::Name() {                                    \
        SO_NODE_CONSTRUCTOR(Name);                    \
        isBuiltIn = TRUE;                             \
    }
