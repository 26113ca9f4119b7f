#include "vrml/script/JsHeap.h"

#include <duktape.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" void qv_duk_interrupt_soon(duk_context* ctx);

// The engine's execution timeout check, called every few thousand
// instructions and from its regular-expression matcher.
extern "C" int qv_duk_exec_timeout(void* udata) {
    return udata != nullptr && static_cast<vrml::JsHeap*>(udata)->timeUp() ? 1 : 0;
}

namespace vrml {
namespace {

constexpr std::size_t kHeader = 16;   // keeps the engine's alignment
constexpr unsigned kClockEvery = 64;  // allocations between two looks at the clock
constexpr const char* kOutOfTime = "the script ran for too long";
constexpr const char* kOutOfMemory = "the scripts of this world used up their memory";

}  // namespace

int throwError(duk_context* ctx, int code, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    duk_push_error_object_raw(ctx, code, nullptr, 0, "%s", text);
    return duk_throw(ctx);
}

void putFunctions(duk_context* ctx, std::initializer_list<NativeFunction> functions) {
    for (const NativeFunction& f : functions) {
        duk_push_c_function(ctx, f.function, f.nargs < 0 ? DUK_VARARGS : f.nargs);
        duk_put_prop_string(ctx, -2, f.name);
    }
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool MemoryBudget::take(std::size_t bytes) {
    if (!fits(bytes) && reclaim_ && !reclaiming_) {
        reclaiming_ = true;
        reclaim_();
        reclaiming_ = false;
    }
    if (!fits(bytes)) {
        refused_ = true;
        return false;
    }
    used_ += bytes;
    return true;
}

namespace {
thread_local unsigned t_allocationsSinceClock = 0;
}

JsHeap::JsHeap(std::shared_ptr<MemoryBudget> budget, double cpuSecondsPerCall)
    : budget_(std::move(budget)), cpuSecondsPerCall_(cpuSecondsPerCall) {
    ctx_ = duk_create_heap(&JsHeap::alloc, &JsHeap::realloc, &JsHeap::free, this, &JsHeap::fatal);
}

JsHeap::~JsHeap() {
    if (ctx_ != nullptr) {
        duk_destroy_heap(ctx_);
    }
}

void JsHeap::noteCaughtError() {
    if (budget_->exhausted()) {
        outOfMemory_ = true;
    }
}

bool JsHeap::timeUp() {
    if (deadline_ <= 0) {
        return false;
    }
    if (!timedOut_ && threadCpuSeconds() > deadline_) {
        timedOut_ = true;
    }
    if (timedOut_ && ctx_ != nullptr) {
        qv_duk_interrupt_soon(ctx_);
    }
    return timedOut_;
}

void* JsHeap::alloc(void* udata, std::size_t size) {
    auto* self = static_cast<JsHeap*>(udata);
    if (self->deadline_ > 0 && ++t_allocationsSinceClock >= kClockEvery) {
        t_allocationsSinceClock = 0;
        self->timeUp();
    }
    // Past the time, the next instruction stops the call; refusing memory
    // here would only make the engine collect garbage again and again.
    if (!self->budget_->take(size + kHeader)) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        self->budget_->give(size + kHeader);
        return nullptr;
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    return block + kHeader;
}

void JsHeap::free(void* udata, void* ptr) {
    if (ptr == nullptr) {
        return;
    }
    auto* self = static_cast<JsHeap*>(udata);
    auto* block = static_cast<unsigned char*>(ptr) - kHeader;
    self->budget_->give(*reinterpret_cast<std::size_t*>(block) + kHeader);
    std::free(block);
}

void* JsHeap::realloc(void* udata, void* ptr, std::size_t size) {
    if (ptr == nullptr) {
        return alloc(udata, size);
    }
    auto* self = static_cast<JsHeap*>(udata);
    if (size == 0) {
        free(udata, ptr);
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(ptr) - kHeader;
    const std::size_t old = *reinterpret_cast<std::size_t*>(block);
    if (size > old && !self->budget_->take(size - old)) {
        return nullptr;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (grown == nullptr) {
        if (size > old) {
            self->budget_->give(size - old);
        }
        return nullptr;
    }
    if (size < old) {
        self->budget_->give(old - size);
    }
    *reinterpret_cast<std::size_t*>(grown) = size;
    return grown + kHeader;
}

// The engine met an error it cannot recover from: nothing safe is left.
void JsHeap::fatal(void*, const char* message) {
    std::fprintf(stderr, "script engine: fatal error: %s\n", message ? message : "");
    std::abort();
}

void JsHeap::begin() {
    if (depth_++ == 0) {
        timedOut_ = false;
        budget_->resetExhausted();
        t_allocationsSinceClock = 0;
        deadline_ = threadCpuSeconds() + cpuSecondsPerCall_;
    }
}

CallEnd JsHeap::end(bool failed) {
    CallEnd result = failed ? CallEnd::Error : CallEnd::Done;
    if (--depth_ == 0) {
        if (timedOut_) {
            result = CallEnd::TimedOut;
            lastError_ = kOutOfTime;
        } else if (outOfMemory_ || (failed && budget_->exhausted())) {
            result = CallEnd::OutOfMemory;
            lastError_ = kOutOfMemory;
        }
        deadline_ = 0;
        timedOut_ = false;
        outOfMemory_ = false;
    }
    return result;
}

namespace {
struct Work {
    const std::function<void(duk_context*)>* fn;
};
duk_ret_t runWork(duk_context* ctx, void* udata) {
    (*static_cast<Work*>(udata)->fn)(ctx);
    return 0;
}
}  // namespace

CallEnd JsHeap::protect(const std::function<void(duk_context*)>& work) {
    begin();
    Work w{&work};
    const bool failed = duk_safe_call(ctx_, &runWork, &w, 0, 1) != DUK_EXEC_SUCCESS;
    if (failed) {
        lastError_ = errorText(ctx_);
    }
    duk_pop(ctx_);
    return end(failed);
}

CallEnd JsHeap::run(const std::string& code, const std::string& fileName) {
    return protect([&](duk_context* ctx) {
        duk_push_lstring(ctx, code.data(), code.size());
        duk_push_string(ctx, fileName.c_str());
        duk_compile(ctx, 0);
        duk_call(ctx, 0);
        duk_pop(ctx);
    });
}

JsHeap* JsHeap::of(duk_context* ctx) {
    void* udata = nullptr;
    duk_memory_functions funcs{};
    duk_get_memory_functions(ctx, &funcs);
    udata = funcs.udata;
    return static_cast<JsHeap*>(udata);
}

namespace {
// [ error ] -> [ error text ]; a thrown value's getters may throw again.
duk_ret_t describeError(duk_context* ctx, void*) {
    int line = 0;
    if (duk_is_error(ctx, -1)) {
        duk_get_prop_string(ctx, -1, "lineNumber");
        line = duk_is_number(ctx, -1) ? duk_get_int(ctx, -1) : 0;
        duk_pop(ctx);
    }
    const char* text = duk_to_string(ctx, -1);
    if (line > 0 && std::strstr(text, "(line ") == nullptr) {
        duk_push_sprintf(ctx, " (line %d)", line);
        duk_concat(ctx, 2);
    }
    return 1;
}
}  // namespace

// The error on top of the stack, which stays.
std::string JsHeap::errorText(duk_context* ctx) {
    duk_dup_top(ctx);
    std::string text = "an error of unknown kind";
    if (duk_safe_call(ctx, &describeError, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
        text = duk_get_string(ctx, -1);
    }
    duk_pop(ctx);
    return text;
}

}  // namespace vrml
