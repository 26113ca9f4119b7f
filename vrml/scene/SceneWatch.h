#pragma once
// Tells when anything under some nodes changed (a field set by a route, a
// node added or removed), once per run of the engine's queues, however many
// changes there were.
#include <functional>
#include <memory>
#include <vector>

class SoNode;
class SoNodeSensor;
class SoSensor;

namespace vrml {

class SceneWatch {
  public:
    explicit SceneWatch(std::function<void()> changed);
    ~SceneWatch();
    SceneWatch(const SceneWatch&) = delete;
    SceneWatch& operator=(const SceneWatch&) = delete;

    void watch(SoNode* node);
    // What changed so far is taken into account: no word of it comes.
    void settle();

  private:
    static void fired(void* self, SoSensor*);

    std::function<void()> changed_;
    std::vector<std::unique_ptr<SoNodeSensor>> sensors_;
};

}  // namespace vrml
