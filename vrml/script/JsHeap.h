#pragma once
// One ECMAScript engine heap: its memory comes out of a budget shared by all
// heaps of a world, and every call into it has a CPU-time deadline, after
// which the engine stops the call with an error that scripts cannot catch.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

struct duk_hthread;
using duk_context = duk_hthread;

namespace vrml {

// Bytes that the heaps of one world may hold together.
class MemoryBudget {
  public:
    explicit MemoryBudget(std::size_t limit) : limit_(limit) {}
    // reclaim gives back what nothing holds any more, before a refusal.
    void setReclaim(std::function<void()> reclaim) { reclaim_ = std::move(reclaim); }
    bool take(std::size_t bytes);
    void give(std::size_t bytes) { used_ -= bytes; }
    std::size_t used() const { return used_; }
    std::size_t limit() const { return limit_; }
    bool exhausted() const { return refused_; }  // an allocation was refused since the last reset
    void resetExhausted() { refused_ = false; }

  private:
    bool fits(std::size_t bytes) const { return bytes <= limit_ && used_ <= limit_ - bytes; }

    std::size_t limit_;
    std::size_t used_ = 0;
    bool refused_ = false;
    bool reclaiming_ = false;
    std::function<void()> reclaim_;
};

// How a call into the heap ended.
enum class CallEnd { Done, Error, TimedOut, OutOfMemory };

class JsHeap {
  public:
    JsHeap(std::shared_ptr<MemoryBudget> budget, double cpuSecondsPerCall);
    ~JsHeap();
    JsHeap(const JsHeap&) = delete;
    JsHeap& operator=(const JsHeap&) = delete;

    bool valid() const { return ctx_ != nullptr; }
    duk_context* ctx() const { return ctx_; }

    // Runs work under the call's time limit: errors the engine raises inside
    // end it (as C++ exceptions), and then lastError() tells why. The stack
    // is as before afterwards.
    CallEnd protect(const std::function<void(duk_context*)>& work);
    // Compiles and runs code as a program (its functions and variables
    // become globals). fileName names it in error messages.
    CallEnd run(const std::string& code, const std::string& fileName);
    const std::string& lastError() const { return lastError_; }
    // An error was caught inside a call: when memory ran out, the call ends
    // as out of memory however the script carries on.
    void noteCaughtError();
    // Inside a call: the call has used up its time or the memory.
    bool stopping() const { return timedOut_ || outOfMemory_; }

    // The error on top of the stack as one line, with its line number.
    static std::string errorText(duk_context* ctx);
    // The heap of a context.
    static JsHeap* of(duk_context* ctx);
    void setOwner(void* owner) { owner_ = owner; }
    void* owner() const { return owner_; }

    // Called by the engine: has the running call used up its time?
    bool timeUp();

  private:
    static void* alloc(void* udata, std::size_t size);
    static void* realloc(void* udata, void* ptr, std::size_t size);
    static void free(void* udata, void* ptr);
    static void fatal(void* udata, const char* message);
    void begin();
    CallEnd end(bool failed);

    std::shared_ptr<MemoryBudget> budget_;
    double cpuSecondsPerCall_;
    double deadline_ = 0;  // thread CPU seconds; 0: no call running
    int depth_ = 0;        // calls into the heap from its own callbacks
    bool timedOut_ = false;
    bool outOfMemory_ = false;
    duk_context* ctx_ = nullptr;
    void* owner_ = nullptr;
    std::string lastError_;
};

// Throws an engine error of the kind (DUK_ERR_TYPE_ERROR, ...) from a
// native function. The error's line is the script's, not ours.
int throwError(duk_context* ctx, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Native functions put on the object on top of the stack; nargs -1 takes
// any number of arguments.
struct NativeFunction {
    const char* name;
    int (*function)(duk_context*);
    int nargs;
};
void putFunctions(duk_context* ctx, std::initializer_list<NativeFunction> functions);

// CPU seconds this thread has used.
double threadCpuSeconds();

}  // namespace vrml
