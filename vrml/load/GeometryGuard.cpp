#include "vrml/load/GeometryGuard.h"

#include <Inventor/nodes/SoNode.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "vrml/load/GeometryCheck.h"

namespace vrml {
namespace {

// An immediate sensor on one geometry node: it fires inside every change of
// the node or of the nodes in its fields, before the change returns.
struct Watch {
    SoNode* node = nullptr;
    SoNodeSensor sensor;
    bool mending = false;  // its own changes while it mends do not count
};

class Watches {
  public:
    static Watches& instance() {
        static Watches* watches = new Watches;  // lives as long as the engine
        return *watches;
    }

    void watch(SoNode* node) {
        dead_.clear();
        if (watches_.count(node) != 0) {
            return;
        }
        auto w = std::make_unique<Watch>();
        w->node = node;
        w->sensor.setFunction(&Watches::changed);
        w->sensor.setData(w.get());
        w->sensor.setDeleteCallback(&Watches::dying, w.get());
        w->sensor.setPriority(0);
        w->sensor.attach(node);
        watches_.emplace(node, std::move(w));
    }

    int count() const { return static_cast<int>(watches_.size()); }

  private:
    static void changed(void* data, SoSensor*) {
        auto* w = static_cast<Watch*>(data);
        if (w->mending) {
            return;
        }
        w->mending = true;
        mendGeometry(w->node);
        w->mending = false;
    }

    // The engine still uses the sensor after this call: it is let go at the
    // next watch.
    static void dying(void* data, SoSensor*) {
        Watches& self = instance();
        const auto it = self.watches_.find(static_cast<Watch*>(data)->node);
        if (it != self.watches_.end()) {
            self.dead_.push_back(std::move(it->second));
            self.watches_.erase(it);
        }
    }

    std::unordered_map<SoNode*, std::unique_ptr<Watch>> watches_;
    std::vector<std::unique_ptr<Watch>> dead_;
};

}  // namespace

void guardGeometry(SoNode* geometry) {
    Watches::instance().watch(geometry);
}

int guardedGeometryCount() {
    return Watches::instance().count();
}

}  // namespace vrml
