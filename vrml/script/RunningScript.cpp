#include "vrml/script/RunningScript.h"

#include <Inventor/SbTime.h>
#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <duktape.h>

#include <QTimer>

#include "vrml/script/FieldValues.h"
#include "vrml/script/ScriptGlobals.h"
#include "vrml/script/ScriptSource.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr const char* kSlotsKey = DUK_HIDDEN_SYMBOL("slots");
constexpr const char* kOwnerKey = DUK_HIDDEN_SYMBOL("script");
constexpr const char* kInitialize = "initialize";
constexpr const char* kShutdown = "shutdown";
constexpr const char* kEventsProcessed = "eventsProcessed";
constexpr const char* kSwitchedOff = ": switched off: ";
constexpr const char* kNoCode = "its url holds no ECMAScript code";
constexpr const char* kDirectWrite =
    ": writes to nodes although its directOutput is FALSE; set it to TRUE";
constexpr std::size_t kMaxReports = 8;  // distinct errors told of one script
constexpr double kRecentSeconds = 1.0;
constexpr int kSliceRetryMs = 5;

std::unique_ptr<SoField> newFieldLike(const SoField& field) {
    return std::unique_ptr<SoField>(static_cast<SoField*>(field.getTypeId().createInstance()));
}

// An event's time: now, or the time a sensor gave as its value (a
// TouchSensor's touchTime, a TimeSensor's time), which is when it happened.
double timestampOf(const SoField& value) {
    const double now = SbTime::getTimeOfDay().getValue();
    if (value.getTypeId() == SoSFTime::getClassTypeId()) {
        const double t = static_cast<const SoSFTime&>(value).getValue().getValue();
        if (t <= now && t > now - kRecentSeconds) {
            return t;
        }
    }
    return now;
}

}  // namespace

// A field or eventOut of the script, a variable of its code.
struct RunningScript::Slot {
    std::string name;
    SoField* field = nullptr;  // the node's
    bool eventOut = false;
    std::unique_ptr<SoField> pending;   // eventOut: the value assigned, converted
    std::unique_ptr<SoField> lastSent;  // eventOut: the value sent last
    bool assigned = false;
    bool read = false;  // read since assigned: the script may have changed it in place
};

struct RunningScript::Event {
    std::string eventIn;
    std::unique_ptr<SoField> value;
    double time = 0;
};

// One eventIn of the script: each change of it is an event.
struct EventInWatch {
    RunningScript* script;
    std::string name;
    SoField* field;
    double lastTime = -1;  // one event an eventIn and timestamp
};

RunningScript::RunningScript(SoVRMLScript* node, std::string name, ScriptOrigin origin,
                             std::shared_ptr<MemoryBudget> budget, ScriptLimits limits,
                             ScriptServices& services, std::function<void()> settled)
    : node_(node),
      name_(std::move(name)),
      origin_(std::move(origin)),
      budget_(std::move(budget)),
      limits_(limits),
      services_(services),
      onSettled_(std::move(settled)),
      processor_(&RunningScript::processNow, this),
      alive_(std::make_shared<bool>(true)) {
    node_->ref();
    if (node_->mustEvaluate.getValue()) {
        processor_.setPriority(1);  // ahead of the rest of the queue
    }
    readInterface();
}

RunningScript::~RunningScript() {
    *alive_ = false;
    processor_.unschedule();
    detachSensors();
    heap_.reset();
    node_->unref();
}

RunningScript* RunningScript::of(duk_context* ctx) {
    JsHeap* heap = JsHeap::of(ctx);
    return heap != nullptr ? static_cast<RunningScript*>(heap->owner()) : nullptr;
}

bool RunningScript::directOutput() const {
    return node_->directOutput.getValue() != FALSE;
}

void RunningScript::readInterface() {
    const SoFieldData* fd = static_cast<SoNode*>(node_)->getFieldData();
    for (int i = 0; i < fd->getNumFields(); ++i) {
        SoField* f = fd->getField(node_, i);
        const std::string name = fd->getFieldName(i).getString();
        if (f == &node_->url || f == &node_->directOutput || f == &node_->mustEvaluate) {
            continue;
        }
        if (f->getFieldType() == SoField::EVENTIN_FIELD) {
            auto watch = std::make_unique<SoFieldSensor>(&RunningScript::eventArrived,
                                                         new EventInWatch{this, name, f, -1});
            watch->setPriority(0);  // every change, at once
            watch->attach(f);
            sensors_.push_back(std::move(watch));
            continue;
        }
        auto slot = std::make_unique<Slot>();
        slot->name = name;
        slot->field = f;
        slot->eventOut = f->getFieldType() == SoField::EVENTOUT_FIELD;
        if (slot->eventOut) {
            slot->pending = newFieldLike(*f);
            slot->lastSent = newFieldLike(*f);
        }
        slots_.push_back(std::move(slot));
    }
}

void RunningScript::detachSensors() {
    for (auto& s : sensors_) {
        delete static_cast<EventInWatch*>(s->getData());
        s->detach();
    }
    sensors_.clear();
}

void RunningScript::start() {
    const ScriptSource source = scriptSource(node_->url);
    if (source.inlineCode) {
        codeArrived(*source.inlineCode);
        return;
    }
    if (source.urls.empty()) {
        switchOff(kNoCode);
        return;
    }
    services_.fetchScript(source.urls, origin_,
                          [this, alive = alive_](bool ok, std::string text, std::string error) {
                              if (!*alive || state_ == State::Off) {
                                  return;
                              }
                              if (!ok) {
                                  switchOff(error);
                              } else {
                                  codeArrived(text);
                              }
                          });
}

void RunningScript::codeArrived(const std::string& code) {
    // Code runs only once a sliced parse of the engine is over.
    if (insideSlicePause()) {
        QTimer::singleShot(kSliceRetryMs, [this, code, alive = alive_] {
            if (*alive && state_ != State::Off) {
                codeArrived(code);
            }
        });
        return;
    }
    heap_ = std::make_unique<JsHeap>(budget_, limits_.cpuSecondsPerCall);
    if (!heap_->valid()) {
        switchOff("no memory for its script engine");
        return;
    }
    heap_->setOwner(this);
    const CallEnd end = heap_->protect([this](duk_context* ctx) { install(ctx); });
    if (end != CallEnd::Done) {
        switchOff(heap_->lastError());
        return;
    }
    const CallEnd ran = heap_->run(code, name_);
    if (ran != CallEnd::Done) {
        switchOff(heap_->lastError());
        return;
    }
    state_ = State::Ready;
    processor_.schedule();
    services_.wakeEngine();
}

void RunningScript::install(duk_context* ctx) {
    installScriptGlobals(ctx);
    installSlots(ctx);
}

void RunningScript::installSlots(duk_context* ctx) {
    duk_push_heap_stash(ctx);
    duk_push_array(ctx);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = *slots_[i];
        pushFieldValue(ctx, slot.eventOut ? *slot.lastSent : *slot.field);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    duk_put_prop_string(ctx, -2, kSlotsKey);
    duk_pop(ctx);
    duk_push_global_object(ctx);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        duk_push_string(ctx, slots_[i]->name.c_str());
        duk_push_c_function(ctx, &RunningScript::getSlot, 0);
        duk_set_magic(ctx, -1, static_cast<duk_int_t>(i));
        duk_push_c_function(ctx, &RunningScript::setSlot, 1);
        duk_set_magic(ctx, -1, static_cast<duk_int_t>(i));
        duk_def_prop(ctx, -4,
                     DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER |
                         DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_CLEAR_CONFIGURABLE);
    }
    duk_pop(ctx);
}

int RunningScript::getSlot(duk_context* ctx) {
    RunningScript* self = of(ctx);
    const auto i = static_cast<std::size_t>(duk_get_current_magic(ctx));
    if (self == nullptr || i >= self->slots_.size()) {
        return 0;
    }
    self->slots_[i]->read = true;
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kSlotsKey);
    duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
    return 1;
}

int RunningScript::setSlot(duk_context* ctx) {
    RunningScript* self = of(ctx);
    const auto i = static_cast<std::size_t>(duk_get_current_magic(ctx));
    if (self == nullptr || i >= self->slots_.size()) {
        return 0;
    }
    Slot& slot = *self->slots_[i];
    std::string why;
    std::unique_ptr<SoField> scratch;
    SoField* into = slot.pending.get();
    if (into == nullptr) {
        scratch = newFieldLike(*slot.field);
        into = scratch.get();
    }
    if (!readFieldValue(ctx, 0, *into, why)) {
        return throwError(ctx, DUK_ERR_TYPE_ERROR, "%s %s: %s",
                          slot.eventOut ? "eventOut" : "field", slot.name.c_str(), why.c_str());
    }
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kSlotsKey);
    if (scratch) {
        pushFieldValue(ctx, *scratch);  // the value as the field holds it: a number stays a number
    } else {
        duk_dup(ctx, 0);
    }
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    slot.assigned = slot.eventOut;
    slot.read = false;
    return 0;
}

void RunningScript::eventArrived(void* data, SoSensor*) {
    auto* watch = static_cast<EventInWatch*>(data);
    RunningScript& self = *watch->script;
    if (self.state_ == State::Off) {
        return;
    }
    Event ev;
    ev.eventIn = watch->name;
    ev.value = newFieldLike(*watch->field);
    pullAlongRoutes(*watch->field);
    ev.value->copyFrom(*watch->field);
    ev.time = timestampOf(*ev.value);
    if (ev.time == watch->lastTime) {
        return;  // the engine told of the same event again
    }
    watch->lastTime = ev.time;
    self.queue_.push_back(std::move(ev));
    if (!self.initialized_ && self.queue_.size() > self.limits_.maxQueuedEvents) {
        self.queue_.pop_front();
    }
    if (self.state_ == State::Ready) {
        self.processor_.schedule();
        self.services_.wakeEngine();
    }
}

void RunningScript::processNow(void* data, SoSensor*) {
    static_cast<RunningScript*>(data)->process();
}

void RunningScript::initialize() {
    initialized_ = true;
    const CallEnd end = heap_->protect([this](duk_context* ctx) {
        callFunction(ctx, kInitialize, nullptr);
        flush(ctx);
    });
    finishCall(end, kInitialize);
    settle();
}

void RunningScript::process() {
    if (state_ != State::Ready || !heap_) {
        return;
    }
    if (!initialized_) {
        initialize();
        if (state_ != State::Ready) {
            return;
        }
    }
    if (queue_.empty()) {
        return;
    }
    std::deque<Event> events;
    events.swap(queue_);
    const CallEnd end = heap_->protect([&](duk_context* ctx) {
        for (const Event& ev : events) {
            callFunction(ctx, ev.eventIn.c_str(), &ev);
            if (heap_->stopping()) {
                return;
            }
        }
        callFunction(ctx, kEventsProcessed, nullptr);
        flush(ctx);
    });
    finishCall(end, "an event");
}

// Calls the named global function if the script has one; an error it
// throws is told and the script goes on.
void RunningScript::callFunction(duk_context* ctx, const char* name, const Event* event) {
    duk_get_global_string(ctx, name);
    if (!duk_is_function(ctx, -1)) {
        duk_pop(ctx);
        return;
    }
    int nargs = 0;
    if (event != nullptr) {
        pushFieldValue(ctx, *event->value);
        duk_push_number(ctx, event->time);
        nargs = 2;
    }
    if (duk_pcall(ctx, nargs) != DUK_EXEC_SUCCESS) {
        heap_->noteCaughtError();
        if (!heap_->stopping()) {
            reportError(std::string(name) + ": " + JsHeap::errorText(ctx));
        }
    }
    duk_pop(ctx);
}

// Sends what the script assigned to its eventOuts, or changed in place.
void RunningScript::flush(duk_context* ctx) {
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kSlotsKey);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = *slots_[i];
        if (!slot.eventOut || (!slot.assigned && !slot.read)) {
            continue;
        }
        if (slot.read) {
            duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
            std::string why;
            const bool ok = readFieldValue(ctx, -1, *slot.pending, why);
            duk_pop(ctx);
            if (!ok) {
                reportError("eventOut " + slot.name + ": " + why);
                slot.assigned = slot.read = false;
                continue;
            }
            if (!slot.assigned && slot.pending->isSame(*slot.lastSent)) {
                slot.read = false;
                continue;
            }
        }
        slot.assigned = slot.read = false;
        slot.lastSent->copyFrom(*slot.pending);
        slot.field->copyFrom(*slot.pending);
        pushAlongRoutes(*slot.field);
    }
    duk_pop_2(ctx);
}

void RunningScript::finishCall(CallEnd end, const char* what) {
    if (end == CallEnd::TimedOut || end == CallEnd::OutOfMemory) {
        switchOff(heap_->lastError() + " (in " + what + ")");
    } else if (end == CallEnd::Error) {
        reportError(heap_->lastError());
    }
}

void RunningScript::shutdown() {
    if (state_ == State::Ready && initialized_ && heap_) {
        const CallEnd end =
            heap_->protect([this](duk_context* ctx) { callFunction(ctx, kShutdown, nullptr); });
        if (end == CallEnd::TimedOut || end == CallEnd::OutOfMemory) {
            reportError(heap_->lastError() + " (in shutdown)");
        }
    }
    state_ = State::Off;
    processor_.unschedule();
    detachSensors();
    queue_.clear();
    heap_.reset();
}

void RunningScript::switchOff(const std::string& why) {
    if (state_ == State::Off) {
        return;
    }
    state_ = State::Off;
    services_.warn(name_ + kSwitchedOff + why);
    processor_.unschedule();
    detachSensors();
    queue_.clear();
    heap_.reset();  // never called inside a call of the heap: its memory goes now
    settle();
}

void RunningScript::settle() {
    if (!settledCalled_) {
        settledCalled_ = true;
        if (onSettled_) {
            onSettled_();
        }
    }
}

void RunningScript::reportError(const std::string& text) {
    if (reported_.size() >= kMaxReports || !reported_.insert(text).second) {
        return;
    }
    services_.warn(name_ + ": " + text);
}

void RunningScript::noteDirectWrite() {
    if (!directOutput() && !warnedDirect_) {
        warnedDirect_ = true;
        services_.warn(name_ + kDirectWrite);
    }
}

}  // namespace vrml
