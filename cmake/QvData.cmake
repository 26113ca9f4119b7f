# The data the programs ship: copied into ${QV_STAGED_SHARE} at build time and
# installed into share/quorvane.
set(QV_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/quorvane)

# qv_stage(SUBFOLDER source-folder): every file below the source folder,
# subfolders kept, copied to ${QV_STAGED_SHARE}/SUBFOLDER.
function(qv_stage subfolder source)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
    set(outputs)
    foreach(f ${files})
        set(out ${QV_STAGED_SHARE}/${subfolder}/${f})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source}/${f} ${out}
            DEPENDS ${source}/${f})
        list(APPEND outputs ${out})
    endforeach()
    set(QV_STAGED_FILES ${QV_STAGED_FILES} ${outputs} PARENT_SCOPE)
endfunction()

set(QV_STAGED_FILES)
qv_stage(textures ${PROJECT_SOURCE_DIR}/res/textures)
qv_stage(scripts ${PROJECT_SOURCE_DIR}/scripts)
qv_stage(worlds ${PROJECT_SOURCE_DIR}/worlds)
add_custom_target(qv_runtime_files ALL DEPENDS ${QV_STAGED_FILES})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/textures/ DESTINATION ${QV_INSTALL_SHARE}/textures)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/worlds/ DESTINATION ${QV_INSTALL_SHARE}/worlds)
# The scripts start with an interpreter line: executable like any script.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/scripts/ DESTINATION ${QV_INSTALL_SHARE}/scripts
    FILES_MATCHING PATTERN "*.pl"
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/scripts/ DESTINATION ${QV_INSTALL_SHARE}/scripts
    FILES_MATCHING PATTERN "*.pl" EXCLUDE PATTERN "*")
