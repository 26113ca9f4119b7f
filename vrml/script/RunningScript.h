#pragma once
// One Script node at work: its code in a heap of its own, its fields and
// eventOuts as script variables, each eventIn a call of the function of that
// name with the value and its time. The eventIns that arrive in one pass of
// the engine's queue are handled in order, then eventsProcessed(); then the
// eventOuts assigned meanwhile are sent, each once.
#include <Inventor/sensors/SoOneShotSensor.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vrml/script/JsHeap.h"
#include "vrml/script/ScriptServices.h"

class SoField;
class SoFieldSensor;
class SoNode;
class SoSensor;
class SoVRMLScript;

namespace vrml {

struct ScriptLimits {
    double cpuSecondsPerCall = 1.0;
    std::size_t maxQueuedEvents = 1000;  // before the code has come; older ones are dropped
};

class RunningScript {
  public:
    enum class State { Waiting, Ready, Off };

    // settled is called once, when the script has run initialize() or has
    // been switched off before.
    RunningScript(SoVRMLScript* node, std::string name, ScriptOrigin origin,
                  std::shared_ptr<MemoryBudget> budget, ScriptLimits limits,
                  ScriptServices& services, std::function<void()> settled);
    ~RunningScript();  // without shutdown(): the world is gone
    RunningScript(const RunningScript&) = delete;
    RunningScript& operator=(const RunningScript&) = delete;

    void start();     // finds the code (inline, or fetched), then initializes
    void shutdown();  // calls shutdown() and switches the script off
    State state() const { return state_; }
    bool settled() const { return settledCalled_; }
    SoVRMLScript* node() const { return node_; }
    const std::string& name() const { return name_; }
    const ScriptOrigin& origin() const { return origin_; }
    ScriptServices& services() { return services_; }
    bool directOutput() const;

    // For the script's own natives.
    static RunningScript* of(duk_context* ctx);
    void reportError(const std::string& text);  // once per distinct text
    void noteDirectWrite();                     // a node written with directOutput FALSE

  private:
    struct Slot;
    struct Event;

    void readInterface();
    void codeArrived(const std::string& code);
    void initialize();
    void install(duk_context* ctx);
    void installSlots(duk_context* ctx);
    void process();
    void callFunction(duk_context* ctx, const char* name, const Event* event);
    void flush(duk_context* ctx);
    void finishCall(CallEnd end, const char* what);
    void switchOff(const std::string& why);
    void settle();
    void detachSensors();
    static void eventArrived(void* data, SoSensor* sensor);
    static void processNow(void* data, SoSensor* sensor);
    static int getSlot(duk_context* ctx);
    static int setSlot(duk_context* ctx);

    SoVRMLScript* node_;  // referenced
    std::string name_;
    ScriptOrigin origin_;
    std::shared_ptr<MemoryBudget> budget_;
    ScriptLimits limits_;
    ScriptServices& services_;
    std::function<void()> onSettled_;
    std::unique_ptr<JsHeap> heap_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::unique_ptr<SoFieldSensor>> sensors_;
    std::deque<Event> queue_;
    SoOneShotSensor processor_;
    State state_ = State::Waiting;
    bool initialized_ = false;
    bool settledCalled_ = false;
    bool warnedDirect_ = false;
    std::set<std::string> reported_;
    std::shared_ptr<bool> alive_;  // for answers that come after the script has gone
};

}  // namespace vrml
