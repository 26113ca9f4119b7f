#include "vrml/load/FaceSetLists.h"

#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>

#include <cstring>

#include "vrml/load/DocumentParser.h"
#include "vrml/text/NumberLists.h"

namespace vrml {
namespace {

template <typename Field, typename Value>
void fill(Field& field, const std::vector<Value>& values, std::size_t perValue) {
    const auto count = static_cast<int>(values.size() / perValue);
    field.setNum(count);
    std::memcpy(static_cast<void*>(field.startEditing()), values.data(),
                values.size() * sizeof(Value));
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
