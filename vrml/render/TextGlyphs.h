#pragma once
// The flat triangles of a VRML Text: its strings (UTF-8) set in the fonts
// of the system, each glyph taken from the first font that has it, laid out
// by the FontStyle's size, spacing and justification and by length and
// maxExtent, in the Text's own coordinates (y up, the first baseline at 0).
#include <Inventor/SbVec3f.h>

#include <string>
#include <vector>

namespace vrml {

struct TextStyle {
    float size = 1.0f;
    float spacing = 1.0f;
    std::vector<std::string> family{"SERIF"};
    std::string style = "PLAIN";
    std::string majorJustify = "BEGIN";  // BEGIN, FIRST, MIDDLE, END
    std::string minorJustify = "FIRST";
    bool leftToRight = true;
    bool topToBottom = true;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lengths;  // 0 or missing: as set
    float maxExtent = 0.0f;      // 0: none
    TextStyle style;
};

// Three corners a triangle, counter-clockwise seen from +z.
std::vector<SbVec3f> textTriangles(const TextLayout& layout);

}  // namespace vrml
