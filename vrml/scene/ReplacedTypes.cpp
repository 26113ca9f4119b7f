#include "vrml/scene/ReplacedTypes.h"

#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLFog.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLPointLight.h>
#include <Inventor/VRMLnodes/SoVRMLSpotLight.h>

#include <initializer_list>

#include "vrml/load/Replacements.h"

namespace vrml {

SoType engineTypeOf(const SoNode* node) {
    for (SoType replaced :
         {SoVRMLBackground::getClassTypeId(), SoVRMLFog::getClassTypeId(),
          SoVRMLPointLight::getClassTypeId(), SoVRMLSpotLight::getClassTypeId(),
          SoVRMLAppearance::getClassTypeId(), SoVRMLIndexedFaceSet::getClassTypeId()}) {
        if (node->isOfType(replaced)) {
            return replaced;
        }
    }
    return replacedEngineType(node->getTypeId());
}

}  // namespace vrml
