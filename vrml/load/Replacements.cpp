#include "vrml/load/Replacements.h"

#include <set>

namespace vrml {
namespace {

std::set<SoType>& replacements() {
    static std::set<SoType> types;
    return types;
}

}  // namespace

void replaceType(SoType engines, SoType ours, SoType::instantiationMethod create) {
    replacements().insert(ours);
    SoType::overrideType(engines, create);
}

bool isReplacement(SoType type) {
    return replacements().count(type) > 0;
}

SoType replacedEngineType(SoType type) {
    return isReplacement(type) ? type.getParent() : type;
}

}  // namespace vrml
