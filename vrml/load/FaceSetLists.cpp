#include "vrml/load/FaceSetLists.h"

#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>

#include <algorithm>
#include <cstring>

#include "vrml/load/DocumentParser.h"
#include "vrml/text/LoadSlices.h"
#include "vrml/text/NumberLists.h"

namespace vrml {
namespace {

constexpr std::size_t kBytesBetweenPauses = 4 * 1024 * 1024;

// Copies the values in stretches, with the event loop run between them in a
// sliced load (the copy of a large list would hold the window up).
template <typename Field, typename Value>
void fill(Field& field, const std::vector<Value>& values, std::size_t perValue) {
    field.setNum(static_cast<int>(values.size() / perValue));
    auto* to = reinterpret_cast<char*>(field.startEditing());
    const auto* from = reinterpret_cast<const char*>(values.data());
    const std::size_t bytes = values.size() * sizeof(Value);
    for (std::size_t done = 0; done < bytes; done += kBytesBetweenPauses) {
        std::memcpy(to + done, from + done, std::min(kBytesBetweenPauses, bytes - done));
        betweenSlices();
    }
    field.finishEditing();
}

}  // namespace

FaceSetReading::FaceSetReading() : lists_(currentParseLists()) {
    if (lists_ != nullptr) {
        ordinal_ = lists_->nextFaceSet++;
    }
}

void FaceSetReading::finish(SoVRMLIndexedFaceSet& node) const {
    if (lists_ == nullptr || lists_->outOfStep) {
        return;
    }
    if (ordinal_ >= lists_->faceSets.size() ||
        lists_->faceSets[ordinal_].closeLine != currentParseLine()) {
        lists_->outOfStep = true;
        return;
    }
    TakenFaceSet& taken = lists_->faceSets[ordinal_];
    if (taken.coordIndex) {
        if (node.coordIndex.getNum() != 0) {
            lists_->outOfStep = true;
            return;
        }
        fill(node.coordIndex, *taken.coordIndex, 1);
        taken.coordIndex.reset();
    }
    if (taken.points) {
        SoNode* coord = node.coord.getValue();
        if (coord == nullptr || !coord->isOfType(SoVRMLCoordinate::getClassTypeId()) ||
            static_cast<SoVRMLCoordinate*>(coord)->point.getNum() != 0) {
            lists_->outOfStep = true;
            return;
        }
        fill(static_cast<SoVRMLCoordinate*>(coord)->point, *taken.points, 3);
        taken.points.reset();
    }
}

}  // namespace vrml
