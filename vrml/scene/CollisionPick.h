#pragma once
// A ray pick that sees the world as the viewer bumps into it: a Collision
// that does not collide is skipped whole, and so is one with a proxy (see
// ProxyPicks).
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSubAction.h>

namespace vrml {

class CollisionPick : public SoRayPickAction {
    SO_ACTION_HEADER(CollisionPick);

  public:
    CollisionPick();
    ~CollisionPick() override;
    // Once, after every Collision type (replacements too) is known.
    static void initClass();
};

}  // namespace vrml
