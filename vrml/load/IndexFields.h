#pragma once
// The engine's index fields as the spans the face logic reads, and back.
#include <Inventor/fields/SoMFInt32.h>

#include <vector>

#include "vrml/load/FaceIndices.h"

namespace vrml {

inline IndexSpan spanOf(const SoMFInt32& field) {
    return IndexSpan{field.getValues(0), static_cast<std::size_t>(field.getNum())};
}

inline void assign(SoMFInt32& field, const std::vector<std::int32_t>& values) {
    field.setNum(static_cast<int>(values.size()));
    if (!values.empty()) {
        field.setValues(0, static_cast<int>(values.size()), values.data());
    }
}

}  // namespace vrml
