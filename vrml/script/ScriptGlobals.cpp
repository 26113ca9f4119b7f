#include "vrml/script/ScriptGlobals.h"

#include <duktape.h>

#include <cstring>
#include <string>

#include "vrml/script/BrowserObject.h"
#include "vrml/script/FieldClasses.h"
#include "vrml/script/NodeObjects.h"

namespace vrml {
namespace {

constexpr const char* kClassesKey = DUK_HIDDEN_SYMBOL("classes");
constexpr const char* kClassesFile = "field types";

// Engine extras a world's script has no use for.
constexpr const char* kRemoved[] = {"Duktape", "performance"};

// The field types' program, compiled once; every heap loads the same
// bytecode (our own, never a world's).
const std::string& compiledFieldClasses(duk_context* ctx) {
    static std::string bytecode;
    if (bytecode.empty()) {
        duk_push_string(ctx, fieldClassesSource());
        duk_push_string(ctx, kClassesFile);
        duk_compile(ctx, DUK_COMPILE_EVAL);
        duk_dump_function(ctx);
        duk_size_t size = 0;
        const auto* data = static_cast<const char*>(duk_get_buffer_data(ctx, -1, &size));
        bytecode.assign(data, size);
        duk_pop(ctx);
    }
    return bytecode;
}

void installFieldClasses(duk_context* ctx) {
    const std::string& bytecode = compiledFieldClasses(ctx);
    void* into = duk_push_fixed_buffer(ctx, bytecode.size());
    std::memcpy(into, bytecode.data(), bytecode.size());
    duk_load_function(ctx);
    duk_call(ctx, 0);  // the defining function
    duk_push_global_object(ctx);
    pushNodeNatives(ctx);
    duk_call(ctx, 2);
    duk_push_heap_stash(ctx);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, kClassesKey);
    duk_pop(ctx);
}

void putGlobal(duk_context* ctx, const char* name) {
    duk_put_global_string(ctx, name);
}

}  // namespace

void installScriptGlobals(duk_context* ctx) {
    duk_push_global_object(ctx);
    for (const char* name : kRemoved) {
        duk_del_prop_string(ctx, -1, name);
    }
    duk_pop(ctx);
    installFieldClasses(ctx);
    pushBrowserObject(ctx);
    putGlobal(ctx, "Browser");
    pushPrintFunction(ctx);
    putGlobal(ctx, "print");
    duk_push_true(ctx);
    putGlobal(ctx, "TRUE");
    duk_push_false(ctx);
    putGlobal(ctx, "FALSE");
}

}  // namespace vrml
