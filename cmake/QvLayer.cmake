# qv_library(NAME SOURCES ... DEPS ...): a static library of the sources
# with the checkout as include root; an interface library when no .cpp is
# among them.
function(qv_library name)
    cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
    set(compiled ${L_SOURCES})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name} STATIC ${L_SOURCES})
        # A static library links nothing: its sources compile without
        # waiting for the libraries it names.
        set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON AUTOGEN_ORIGIN_DEPENDS OFF)
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${L_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${L_DEPS})
    endif()
endfunction()

# qv_layer(NAME [FLAT] DEPS ...): a static library of every .cpp in the folder
# (subfolders included unless FLAT), so that adding a file needs no edit here.
function(qv_layer name)
    cmake_parse_arguments(L "FLAT" "" "DEPS" ${ARGN})
    if(L_FLAT)
        set(glob GLOB)
    else()
        set(glob GLOB_RECURSE)
    endif()
    file(${glob} srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(${glob} hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
    qv_library(${name} SOURCES ${srcs} ${hdrs} DEPS ${L_DEPS})
endfunction()

# qv_stage(NAME FOLDER DEPS ...): a static library of every .cpp under a
# sub-folder of the current folder.
function(qv_stage name folder)
    cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
    qv_library(${name} SOURCES ${srcs} ${hdrs} DEPS ${L_DEPS})
endfunction()

# qv_test(NAME folder LIBS ... [LABELS label] [ENV VAR=value] [TIMEOUT s] [LISTED_WHEN_RUN]
#         [DISPLAY_TESTS pattern ...] [CLIPBOARD_TESTS pattern ...]): one
# GoogleTest program of every .cpp in the folder, each test registered with
# CTest. Tests run without an X display (Qt's offscreen platform) unless they
# match a DISPLAY_TESTS pattern (OpenGL pixels, the peer browser, the program
# itself) or a CLIPBOARD_TESTS pattern: those share the display's one
# clipboard and never run at the same time. FOCUS_TESTS are on the display
# too and never run at the same time: each needs the keyboard of the display,
# which a window another one shows or raises takes away. Patterns are GoogleTest filters
# ("Suite.*", "Suite.Name"); tests on the display carry the label "display".
# LISTED_WHEN_RUN: the tests depend on files outside the source tree (the
# corpus), so ctest lists them anew at every run, not once at build time;
# they run without a display.
function(qv_test name)
    cmake_parse_arguments(T "LISTED_WHEN_RUN" "TIMEOUT;LABELS"
        "LIBS;ENV;DISPLAY_TESTS;CLIPBOARD_TESTS;FOCUS_TESTS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${T_LIBS} qv_testsupport)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set(props TIMEOUT ${T_TIMEOUT})
    if(T_ENV)
        list(APPEND props ENVIRONMENT "${T_ENV}")
    endif()
    if(T_LISTED_WHEN_RUN)
        _qv_list_when_run(${name} "${T_LABELS}" ${T_TIMEOUT})
        return()
    endif()
    list(JOIN T_DISPLAY_TESTS ":" on_display)
    list(JOIN T_CLIPBOARD_TESTS ":" on_clipboard)
    list(JOIN T_FOCUS_TESTS ":" on_focus)
    set(on_screen ${T_DISPLAY_TESTS} ${T_CLIPBOARD_TESTS} ${T_FOCUS_TESTS})
    list(JOIN on_screen ":" excluded)
    set(off_display "*")
    if(excluded)
        set(off_display "-${excluded}")
    endif()
    _qv_discover(${name} "${off_display}" "${T_LABELS}" ${props}
        ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
    if(on_display)
        _qv_discover(${name} "${on_display}" display ${props})
    endif()
    if(on_clipboard)
        _qv_discover(${name} "${on_clipboard}" display ${props} RESOURCE_LOCK clipboard)
    endif()
    if(on_focus)
        _qv_discover(${name} "${on_focus}" display ${props} RESOURCE_LOCK keyboard)
    endif()
endfunction()

# One label at most: a list would not pass through the discovery's properties.
function(_qv_discover name filter label)
    set(props ${ARGN})
    if(label)
        list(APPEND props LABELS ${label})
    endif()
    gtest_discover_tests(${name}
        TEST_FILTER "${filter}"
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES ${props}
        DISCOVERY_TIMEOUT 60)
endfunction()

function(_qv_list_when_run name label timeout)
    set(QV_TEST_NAME ${name})
    set(QV_TEST_PROGRAM $<TARGET_FILE:${name}>)
    set(QV_TEST_LABEL ${label})
    set(QV_TEST_TIMEOUT ${timeout})
    set(QV_TEST_WORKDIR ${PROJECT_SOURCE_DIR})
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_listed.cmake)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/QvListedTests.cmake.in ${script}.in @ONLY)
    file(GENERATE OUTPUT ${script} INPUT ${script}.in)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
