#include "vrml/write/Vrml97Writer.h"

#include <Inventor/misc/SoProto.h>
#include <Inventor/nodes/SoNode.h>

#include "vrml/write/ProtoDeclarations.h"
#include "vrml/write/ScopeWriter.h"

namespace vrml {
namespace {

SoProto* asProto(SoNode* node) {
    return node->isOfType(SoProto::getClassTypeId()) ? static_cast<SoProto*>(node) : nullptr;
}

}  // namespace

bool writeVrml97(const std::vector<SoNode*>& topLevel, const SavedUrls& urls, std::string& out,
                 std::string& error) {
    ProtoDeclarations protos(urls);
    ScopeWriter file(protos, nullptr, 0);
    for (SoNode* node : topLevel) {
        if (SoProto* proto = asProto(node)) {
            protos.addTopLevel(proto);
        } else if (!file.count(node)) {
            error = file.error();
            return false;
        }
    }
    file.findRoutes();
    for (SoNode* node : topLevel) {
        if (SoProto* proto = asProto(node)) {
            protos.declare(proto, out);
        } else {
            file.statement(node, out, out);
        }
    }
    file.routes(out);
    return true;
}

}  // namespace vrml
