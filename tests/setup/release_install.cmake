# The release folder installed by varnolt-setup --batch into a fresh prefix holds exactly the
# files of the tree it was made from, and `cmake --install` gives the same tree; the installed
# program answers --version without a display. Run with -DBUILD=... -DSETUP=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
set(release ${BUILD}/release)
set(stage ${BUILD}/release-stage)

function(expect_exit code)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL code)
        message(FATAL_ERROR "${ARGN}: exit ${result}, not ${code}\n${errors}")
    endif()
endfunction()

expect_exit(64 ${SETUP} --batch --answer maybe)
expect_exit(1 ${SETUP} --batch --source ${release} --target ${WORK}/refused --answer no)
if(EXISTS ${WORK}/refused)
    message(FATAL_ERROR "answering No still made the target")
endif()
expect_exit(0 ${SETUP} --batch --source ${release} --target ${WORK}/setup)
expect_exit(0 ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/cmake)

# Every file of the release, installed as it was before compression.
file(GLOB_RECURSE released RELATIVE ${stage} ${stage}/*)
foreach(name ${released})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${stage}/${name} ${WORK}/setup/${name}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${name} differs from the release")
    endif()
endforeach()

# Both trees hold the same files; the menu entries differ only in the prefix they name.
file(GLOB_RECURSE from_setup RELATIVE ${WORK}/setup ${WORK}/setup/*)
file(GLOB_RECURSE from_cmake RELATIVE ${WORK}/cmake ${WORK}/cmake/*)
if(NOT from_setup STREQUAL from_cmake)
    message(FATAL_ERROR "setup installed\n${from_setup}\ncmake installed\n${from_cmake}")
endif()
foreach(name ${from_setup})
    if(name MATCHES "^share/mime/" AND NOT name MATCHES "^share/mime/packages/")
        continue()
    endif()
    if(name MATCHES "\\.desktop$")
        file(READ ${WORK}/setup/${name} a)
        file(READ ${WORK}/cmake/${name} b)
        string(REPLACE "${WORK}/setup" "PREFIX" a "${a}")
        string(REPLACE "${WORK}/cmake" "PREFIX" b "${b}")
        if(NOT a STREQUAL b)
            message(FATAL_ERROR "${name} differs between setup and cmake --install")
        endif()
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/setup/${name}
                            ${WORK}/cmake/${name}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${name} differs between setup and cmake --install")
    endif()
endforeach()
file(READ ${WORK}/setup/share/applications/varnolt.desktop entry)
if(NOT entry MATCHES "Exec=\"${WORK}/setup/bin/varnolt\" %f\n" OR
   NOT entry MATCHES "MimeType=application/x-varnolt-budget;")
    message(FATAL_ERROR "the menu entry does not start the installed program:\n${entry}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=QT_QPA_PLATFORM
                        --unset=VARNOLT_RESOURCE_DIR ${WORK}/setup/bin/varnolt --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version STREQUAL "Varnolt ${VERSION}\n")
    message(FATAL_ERROR "varnolt --version: exit ${result}, '${version}'")
endif()
file(REMOVE_RECURSE ${WORK})
