#include "vrml/script/FieldValues.h"

#include <Inventor/fields/SoSFImage.h>
#include <Inventor/lists/SoFieldList.h>

namespace vrml {
namespace {

constexpr int kMaxRouteHops = 64;

bool isImage(const SoField& field) {
    return field.getTypeId() == SoSFImage::getClassTypeId();
}

// Sets the value without telling anyone: the route told them already.
void copyQuietly(SoField& into, const SoField& from) {
    const SbBool was = into.enableNotify(FALSE);
    into.copyFrom(from);
    into.enableNotify(was);
}

void pullFrom(SoField& field, int hops) {
    SoField* master = nullptr;
    if (hops < kMaxRouteHops && field.getConnectedField(master) && master != nullptr) {
        pullFrom(*master, hops + 1);
        copyQuietly(field, *master);
    }
}

void pushFrom(SoField& field, int hops) {
    SoFieldList slaves;
    field.getForwardConnections(slaves);
    for (int i = 0; hops < kMaxRouteHops && i < slaves.getLength(); ++i) {
        if (isImage(*slaves[i])) {
            copyQuietly(*slaves[i], field);
            pushFrom(*slaves[i], hops + 1);
        }
    }
}

}  // namespace

void pullAlongRoutes(SoField& field) {
    if (isImage(field)) {
        pullFrom(field, 0);
    }
}

void pushAlongRoutes(SoField& field) {
    if (isImage(field)) {
        pushFrom(field, 0);
    }
}

}  // namespace vrml
