#include "vrml/scene/SceneRoutes.h"

#include <Inventor/SbName.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/engines/SoNodeEngine.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/lists/SoEngineOutputList.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoNode.h>

namespace vrml {
namespace {

class RouteCollector {
  public:
    RouteCollector(const RouteEnd& end, std::vector<SceneRoute>& out) : end_(end), out_(out) {}

    void fromContainer(SoFieldContainer* source) {
        SoNode* from = end_(source);
        if (from == nullptr) {
            return;
        }
        const SoFieldData* data = source->getFieldData();
        for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
            SoFieldList slaves;
            data->getField(source, i)->getForwardConnections(slaves);
            toSlaves(from, data->getFieldName(i).getString(), slaves);
        }
        if (source->isOfType(SoNodeEngine::getClassTypeId())) {
            fromOutputs(from, static_cast<SoNodeEngine*>(source));
        }
    }

  private:
    void fromOutputs(SoNode* from, SoNodeEngine* engine) {
        SoEngineOutputList outputs;
        engine->getOutputs(outputs);
        for (int i = 0; i < outputs.getLength(); ++i) {
            SbName name;
            engine->getOutputName(outputs[i], name);
            SoFieldList slaves;
            outputs[i]->getForwardConnections(slaves);
            toSlaves(from, name.getString(), slaves);
        }
    }

    void toSlaves(SoNode* from, const std::string& fromField, const SoFieldList& slaves) {
        for (int i = 0; i < slaves.getLength(); ++i) {
            SoFieldContainer* container = slaves[i]->getContainer();
            if (container == nullptr) {
                continue;
            }
            if (container->isOfType(SoFieldConverter::getClassTypeId())) {
                SoFieldList converted;
                static_cast<SoFieldConverter*>(container)->getForwardConnections(converted);
                toSlaves(from, fromField, converted);
                continue;
            }
            SoNode* to = end_(container);
            SbName name;
            if (to != nullptr && container->getFieldName(slaves[i], name)) {
                out_.push_back({from, fromField, to, name.getString()});
            }
        }
    }

    const RouteEnd& end_;
    std::vector<SceneRoute>& out_;
};

}  // namespace

std::vector<SceneRoute> sceneRoutes(const std::vector<SoFieldContainer*>& sources,
                                    const RouteEnd& end) {
    std::vector<SceneRoute> routes;
    RouteCollector collect(end, routes);
    for (SoFieldContainer* source : sources) {
        collect.fromContainer(source);
    }
    return routes;
}

}  // namespace vrml
