# Checks which folders include which, and fails naming each include that
# runs the wrong way:
#  - the browser component's stages, in the order a world passes them:
#    fetch -> text -> load -> scene -> render, write, script -> vrml/ itself.
#    A stage includes its own files and those of earlier stages only;
#    render, write and script stand side by side and include none of each
#    other; only the top of vrml/ includes them all.
#  - vrml/ includes nothing of the application (control/, view/, scene/,
#    app/) nor of the world server (server/); control/ nothing of view/,
#    scene/ or app/; view/ and scene/ nothing of app/.
# Run: cmake -DQV_SOURCE_DIR=<checkout> -P tools/check-includes.cmake

if(NOT QV_SOURCE_DIR)
    message(FATAL_ERROR "QV_SOURCE_DIR is not set")
endif()

set(stage_rank_fetch 1)
set(stage_rank_text 2)
set(stage_rank_load 3)
set(stage_rank_scene 4)
set(stage_rank_render 5)
set(stage_rank_write 5)
set(stage_rank_script 5)
set(stage_rank_top 6)
set(stage_order "fetch -> text -> load -> scene -> render, write, script -> the top of vrml/")

set(layer_forbidden_vrml "control|view|scene|app|server")
set(layer_forbidden_control "view|scene|app")
set(layer_forbidden_view "app")
set(layer_forbidden_scene "app")

set(broken 0)

# The stage of a file or included path under vrml/: a sub-folder's name, or
# "top" for the folder itself; empty for a folder the rules do not know.
function(stage_of relative out)
    if(relative MATCHES "^vrml/([^/]+)/")
        set(stage ${CMAKE_MATCH_1})
        if(NOT DEFINED stage_rank_${stage})
            set(stage "")
        endif()
    else()
        set(stage top)
    endif()
    set(${out} "${stage}" PARENT_SCOPE)
endfunction()

function(included_paths file out)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(paths)
    foreach(line IN LISTS lines)
        if(line MATCHES "\"([^\"]+)\"")
            list(APPEND paths ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} ${paths} PARENT_SCOPE)
endfunction()

macro(report relative path why)
    message("${relative}: includes ${path}: ${why}")
    math(EXPR broken "${broken} + 1")
endmacro()

foreach(layer vrml control view scene)
    file(GLOB_RECURSE sources RELATIVE ${QV_SOURCE_DIR}
        ${QV_SOURCE_DIR}/${layer}/*.h ${QV_SOURCE_DIR}/${layer}/*.cpp)
    foreach(relative IN LISTS sources)
        included_paths(${QV_SOURCE_DIR}/${relative} paths)
        if(layer STREQUAL "vrml")
            stage_of(${relative} own)
            if(own STREQUAL "")
                report(${relative} "(its folder)" "a folder of vrml/ that is no stage (${stage_order})")
                continue()
            endif()
        endif()
        foreach(path IN LISTS paths)
            if(path MATCHES "^(${layer_forbidden_${layer}})/")
                report(${relative} ${path} "${layer}/ includes nothing of ${CMAKE_MATCH_1}/")
            elseif(layer STREQUAL "vrml" AND path MATCHES "^vrml/")
                stage_of(${path} theirs)
                if(theirs STREQUAL "" OR theirs STREQUAL own)
                    continue()
                endif()
                if(NOT stage_rank_${theirs} LESS stage_rank_${own})
                    report(${relative} ${path} "the stages include only earlier ones (${stage_order})")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(broken GREATER 0)
    message(FATAL_ERROR "${broken} includes break the rules")
endif()
message("every include follows the rules")
