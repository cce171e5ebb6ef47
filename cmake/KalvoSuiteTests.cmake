# Called by ctest before the tests start (from the include file kalvo_add_test_suites writes):
# lists the suites of a GoogleTest executable and writes one test per suite into TESTS_FILE,
# each running its suite's tests in one process. A parametrised suite comes as one suite per
# instantiation prefix, a typed suite as one per type, so every instance is run.
#
# Arguments: EXE, WORKING_DIR, FILTER (a --gtest_filter of the suites to take, or empty),
# PROPERTIES (the text of set_tests_properties' properties), LIST_VAR (the variable that is set
# to the suite names), TESTS_FILE.

function(kalvo_write_suite_tests)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "EXE;WORKING_DIR;FILTER;PROPERTIES;LIST_VAR;TESTS_FILE" "")
  set(list_command "${ARG_EXE}" --gtest_list_tests)
  if(ARG_FILTER)
    list(APPEND list_command "--gtest_filter=${ARG_FILTER}")
  endif()
  execute_process(COMMAND ${list_command}
                  WORKING_DIRECTORY "${ARG_WORKING_DIR}"
                  TIMEOUT 60
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE listing_errors
                  RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    file(REMOVE "${ARG_TESTS_FILE}")
    message(FATAL_ERROR "Listing the tests of ${ARG_EXE} failed (${listed}):\n${listing}${listing_errors}")
  endif()

  # A suite's line starts at the left margin and ends with a dot (a typed suite's is followed by
  # "  # TypeParam = ..."); its tests follow indented. Matching only the name's own characters
  # keeps the types and parameters printed beside them out of CMake's lists.
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\." suite_lines "\n${listing}")
  set(suites "")
  foreach(line IN LISTS suite_lines)
    string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${line}")
    list(APPEND suites "${suite}")
  endforeach()
  if(NOT suites)
    file(REMOVE "${ARG_TESTS_FILE}")
    message(FATAL_ERROR "${ARG_EXE} lists no tests:\n${listing}")
  endif()

  set(text "")
  foreach(suite IN LISTS suites)
    string(APPEND text
           "add_test([==[${suite}]==] [==[${ARG_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]\n"
           "                     ${ARG_PROPERTIES})\n")
  endforeach()
  string(APPEND text "set(${ARG_LIST_VAR} ${suites})\n")
  file(WRITE "${ARG_TESTS_FILE}" "${text}")
endfunction()
