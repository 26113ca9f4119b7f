# qv_library(NAME SOURCES ... DEPS ...): a static library of the sources
# with the checkout as include root; an interface library when there are none.
function(qv_library name)
    cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
    if(L_SOURCES)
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
    if(srcs)
        qv_library(${name} SOURCES ${srcs} ${hdrs} DEPS ${L_DEPS})
    else()
        qv_library(${name} DEPS ${L_DEPS})
    endif()
endfunction()

# qv_stage(NAME FOLDER DEPS ...): a static library of every .cpp under a
# sub-folder of the current folder.
function(qv_stage name folder)
    cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
    if(srcs)
        qv_library(${name} SOURCES ${srcs} ${hdrs} DEPS ${L_DEPS})
    else()
        qv_library(${name} DEPS ${L_DEPS})
    endif()
endfunction()

# qv_test(NAME folder LIBS ... [LABELS ...] [ENV VAR=value ...]): one GoogleTest
# program of every .cpp in the folder, each test registered with CTest.
function(qv_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "LIBS;LABELS;ENV" ${ARGN})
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
    if(T_LABELS)
        list(APPEND props LABELS "${T_LABELS}")
    endif()
    if(T_ENV)
        list(APPEND props ENVIRONMENT "${T_ENV}")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES ${props}
        DISCOVERY_TIMEOUT 60)
endfunction()
