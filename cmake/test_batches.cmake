# Test programs as ctest tests in batches: the tests of one suite (one instance of a
# parameterised suite) run in one process, a few at a time, instead of one process per
# test. Each process of a sanitiser build costs about a tenth of a second to start and to
# check for leaks at exit, more than most tests take; the batches keep the whole run
# parallel (one batch per ctest test) and every failure names its test in the output.
#
# A batch is named after its suite, with "#N" when the suite is cut into several:
# `ctest -R Suite` runs every test of a suite; `--gtest_filter` on the program picks one.
#
#   limo_add_test_batches(target
#     [BATCH_SIZE n]             tests to a process (default LIMO_TEST_BATCH_SIZE)
#     [EMULATOR command...]      run each batch under this command (a virtual display)
#     [PROPERTIES name value...]) ctest properties of every batch
#
# The tests are listed once the program is built (`program --gtest_list_tests`).
set(LIMO_TEST_BATCH_SIZE 4 CACHE STRING "Tests of one suite run in one process")
set(limo_test_batches_script ${CMAKE_CURRENT_LIST_DIR}/test_batches_list.cmake)

function(limo_add_test_batches target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BATCH_SIZE" "EMULATOR;PROPERTIES")
  if(NOT arg_BATCH_SIZE)
    set(arg_BATCH_SIZE ${LIMO_TEST_BATCH_SIZE})
  endif()
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake)
  # Lists separated by "|" on the command line, since ";" separates arguments there.
  string(REPLACE ";" "|" emulator "${arg_EMULATOR}")
  string(REPLACE ";" "|" properties "${arg_PROPERTIES}")
  add_custom_command(TARGET ${target} POST_BUILD BYPRODUCTS ${ctest_file}
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "CTEST_FILE=${ctest_file}"
      -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "BATCH_SIZE=${arg_BATCH_SIZE}"
      -D "EMULATOR=${emulator}" -D "PROPERTIES=${properties}" -P ${limo_test_batches_script}
    VERBATIM)
  # Until the program is built, ctest shows one test that says so.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file} "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\n"
    "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
