# qv_duktape: the ECMAScript engine of the Script nodes, built from the source
# that Debian's duktape-dev ships, with two choices of its own: an execution
# time check (the library build has none) and a regular-expression matcher
# that asks the same check, so that no script call can run on unbounded.
set(QV_DUKTAPE_SOURCE_DIR /usr/share/duktape CACHE PATH "Folder of duktape.c and duk_config.h")
set(qv_duk_out ${CMAKE_BINARY_DIR}/duktape)

# Writes a file only when its text changed, so the engine is not rebuilt at
# every configure.
function(qv_duk_write path text)
    file(WRITE ${path}.new "${text}")
    configure_file(${path}.new ${path} COPYONLY)
endfunction()

function(qv_duk_replace text_var from to what)
    string(FIND "${${text_var}}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "duktape source: cannot find ${what}; is duktape-dev 2.7 installed?")
    endif()
    string(REPLACE "${from}" "${to}" out "${${text_var}}")
    set(${text_var} "${out}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS ${QV_DUKTAPE_SOURCE_DIR}/duktape.c)
    message(FATAL_ERROR "duktape.c not found in ${QV_DUKTAPE_SOURCE_DIR} (Debian package duktape-dev)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${QV_DUKTAPE_SOURCE_DIR}/duktape.c ${QV_DUKTAPE_SOURCE_DIR}/duk_config.h)

file(READ ${QV_DUKTAPE_SOURCE_DIR}/duk_config.h cfg)
# Errors travel as C++ exceptions, so the host's destructors run.
qv_duk_replace(cfg "#undef DUK_USE_CPP_EXCEPTIONS\n" "#define DUK_USE_CPP_EXCEPTIONS\n"
    "the C++ exceptions option")
qv_duk_replace(cfg "#undef DUK_USE_INTERRUPT_COUNTER\n" "#define DUK_USE_INTERRUPT_COUNTER\n"
    "the interrupt counter option")
qv_duk_replace(cfg "#undef DUK_USE_EXEC_TIMEOUT_CHECK\n"
    "#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) qv_duk_exec_timeout(udata)\n#if defined(__cplusplus)\nextern \"C\"\n#endif\nint qv_duk_exec_timeout(void* udata);\n"
    "the execution timeout option")
qv_duk_write(${qv_duk_out}/duk_config.h "${cfg}")

file(READ ${QV_DUKTAPE_SOURCE_DIR}/duktape.c src)
qv_duk_replace(src "\t\tif (re_ctx->steps_count >= re_ctx->steps_limit) {\n"
    "\t\tif (re_ctx->steps_count >= re_ctx->steps_limit ||\n\t\t    ((re_ctx->steps_count & 0xffffUL) == 0 && qv_duk_exec_timeout(re_ctx->thr->heap->heap_udata))) {\n"
    "the regular expression step check")
qv_duk_write(${qv_duk_out}/duktape.c "${src}")
configure_file(${QV_DUKTAPE_SOURCE_DIR}/duktape.h ${qv_duk_out}/duktape.h COPYONLY)

# The engine is compiled as C++. One function of our own inside it: it makes the engine's next
# instruction run the timeout check, as its debugger's pause does.
qv_duk_write(${qv_duk_out}/duk_interrupt.cpp [=[
#include "duktape.c"

extern "C" void qv_duk_interrupt_soon(duk_context* ctx) {
    duk_hthread* thr = ((duk_hthread*) ctx)->heap->curr_thread;
    if (thr != NULL) {
        thr->interrupt_init = 1;
        thr->interrupt_counter = 0;
    }
}
]=])

add_library(qv_duktape STATIC ${qv_duk_out}/duk_interrupt.cpp)
target_include_directories(qv_duktape SYSTEM PUBLIC ${qv_duk_out})
# Third-party code: no warnings of ours, and the sanitizers' alignment check
# does not know the engine's packed values.
target_compile_options(qv_duktape PRIVATE -w -O2)
if(QV_SANITIZE)
    target_compile_options(qv_duktape PRIVATE -fno-sanitize=alignment)
endif()
target_link_libraries(qv_duktape PUBLIC m)
