#pragma once
// Node types of the engine that the browser replaces with its own.

namespace vrml {

void installEngineTypes();

}  // namespace vrml
