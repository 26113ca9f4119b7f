#pragma once
// The matrix from the coordinates of the node at the end of a path to those
// of the path's head. Paths through VRML97 groups and Transforms only are
// summed from the Transforms' fields, without an action; any other path
// goes through the engine's matrix action.
#include <Inventor/SbMatrix.h>
#include <Inventor/actions/SoGetMatrixAction.h>

class SoPath;

namespace vrml {

class PathMatrix {
  public:
    PathMatrix();
    SbMatrix toHead(SoPath* path);

  private:
    SoGetMatrixAction action_;
};

}  // namespace vrml
