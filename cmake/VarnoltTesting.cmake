# varnolt_add_test(NAME SOURCES ... LIBS ...)
# One GoogleTest executable per source folder. Tests never touch the user's WIN.INI and
# never need a display.
find_package(GTest REQUIRED)

function(varnolt_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNOLT_RESOURCE_DIR=${CMAKE_BINARY_DIR}/resources;VARNOLT_WININI=${CMAKE_BINARY_DIR}/tests-WIN.INI;LC_ALL=C.UTF-8;VARNOLT_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
