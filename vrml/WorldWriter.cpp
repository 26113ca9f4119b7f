#include "vrml/WorldWriter.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>

#include <QSaveFile>
#include <QString>

namespace vrml {
namespace {

constexpr const char* kHeader = "#VRML V2.0 utf8";

std::string sceneText(const std::vector<SoNode*>& parts) {
    auto* group = new SoGroup;
    group->ref();
    for (SoNode* part : parts) {
        auto* g = dynamic_cast<SoGroup*>(part);
        if (g != nullptr && g->getTypeId() != SoGroup::getClassTypeId()) {
            for (int i = 0; i < g->getNumChildren(); ++i) {
                group->addChild(g->getChild(i));
            }
        } else if (part != nullptr) {
            group->addChild(part);
        }
    }
    SoOutput out;
    out.setHeaderString(kHeader);
    out.setBuffer(nullptr, 1024, &realloc);
    SoWriteAction write(&out);
    for (int i = 0; i < group->getNumChildren(); ++i) {
        write.apply(group->getChild(i));
    }
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<const char*>(buffer), size);
    group->unref();
    return text;
}

}  // namespace

bool writeWorld(const std::vector<SoNode*>& parts, const std::string&, const std::string& path,
                std::string* error) {
    const std::string text = sceneText(parts);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        if (error != nullptr) {
            *error = file.errorString().toStdString();
        }
        return false;
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) {
        if (error != nullptr) {
            *error = file.errorString().toStdString();
        }
        return false;
    }
    return true;
}

}  // namespace vrml
