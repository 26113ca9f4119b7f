#pragma once
// Gives a face set the number lists the pre-pass took out of its text
// (vrml/text/NumberLists.h) as the engine reads the face set.
#include <cstddef>

class SoVRMLIndexedFaceSet;

namespace vrml {

struct TakenLists;

// Made as the engine begins to read a face set's body, which claims the
// next record; finish() once it has read it.
class FaceSetReading {
  public:
    FaceSetReading();
    // Fills the lists taken from this body; a body that does not match its
    // record voids the parse (TakenLists::outOfStep).
    void finish(SoVRMLIndexedFaceSet& node) const;

  private:
    TakenLists* lists_;
    std::size_t ordinal_ = 0;
};

}  // namespace vrml
