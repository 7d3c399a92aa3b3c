# varnolt_add_fuzzer(NAME SOURCE CORPUS LIBS ...)
# Each target is run over its seed corpus by `ninja fuzz-seeds`, and listed with its program and
# seed corpus in fuzz-targets.txt in the build folder, for scripts/fuzz.
if(NOT TARGET fuzz-targets)
    add_custom_target(fuzz-targets)
    add_custom_target(fuzz-seeds)
endif()

function(varnolt_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz-targets ${name})
    add_custom_target(${name}-seeds
        COMMAND $<TARGET_FILE:${name}> -runs=0 ${ARG_CORPUS}
        DEPENDS ${name} USES_TERMINAL)
    add_dependencies(fuzz-seeds ${name}-seeds)
    set_property(GLOBAL APPEND PROPERTY VARNOLT_FUZZ_LIST
        "${name}\t$<TARGET_FILE:${name}>\t${ARG_CORPUS}\n")
endfunction()

# Called once every target is added.
function(varnolt_write_fuzz_list)
    get_property(entries GLOBAL PROPERTY VARNOLT_FUZZ_LIST)
    string(JOIN "" content ${entries})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${content}")
endfunction()
