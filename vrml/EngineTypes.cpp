#include "vrml/EngineTypes.h"

namespace vrml {

void installEngineTypes() {}

}  // namespace vrml
