find_package(Iconv REQUIRED)

# The road every file of the program takes: the only files whose objects may call the
# library functions that open, copy, rename or make files and folders.
set(KALVO_FILE_ROAD_SOURCES model/user_file.cpp model/atomic_file.cpp model/file_road.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GCAB REQUIRED IMPORTED_TARGET libgcab-1.0)

# Most of the compile time of a small file goes to parsing the standard headers (and the
# toolkit's in gui/, GoogleTest's in tests/), besides the sanitized code itself; compiled eight
# at a time as one unit, the files of a target parse them once per batch. The helpers a file
# keeps to itself therefore need names of their own within its target. GCC takes the files of
# a batch for headers and would warn that types kept in anonymous namespaces are used by the
# files beside them.
function(kalvo_unity_build target)
  # A file that takes in a namespace of names for all of itself (using namespace board_ids,
  # a dialog's control numbers), or the display server's headers, whose macros name plain
  # words (None, Status), would hand those names to the files after it: it comes last in its
  # unit, and no unit holds two of them.
  get_target_property(all_sources ${target} SOURCES)
  # The road's own files, the only ones that open, copy or make files, stay objects of
  # their own: the test of the built code's symbols tells them from the rest by object.
  set(sources "")
  foreach(source IN LISTS all_sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST KALVO_FILE_ROAD_SOURCES)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  set(plain "")
  set(taking "")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} takes_names REGEX "^(using namespace [a-z_]+;|#include <X11/)")
    if(takes_names)
      list(APPEND taking ${source})
    else()
      list(APPEND plain ${source})
    endif()
  endforeach()
  list(LENGTH sources total)
  list(LENGTH plain plain_count)
  list(LENGTH taking taking_count)
  math(EXPR units "(${total} + 7) / 8")
  if(taking_count GREATER units)
    set(units ${taking_count})
  endif()
  # The files of a unit stay neighbours in name order, as they mostly share their headers.
  set(ordered "")
  math(EXPR last_unit "${units} - 1")
  foreach(unit RANGE ${last_unit})
    math(EXPR first "${unit} * ${plain_count} / ${units}")
    math(EXPR end "(${unit} + 1) * ${plain_count} / ${units}")
    set(members "")
    if(end GREATER first)
      math(EXPR count "${end} - ${first}")
      list(SUBLIST plain ${first} ${count} members)
    endif()
    if(unit LESS taking_count)
      list(GET taking ${unit} last)
      list(APPEND members ${last})
    endif()
    set_source_files_properties(${members} PROPERTIES UNITY_GROUP ${target}_${unit})
    list(APPEND ordered ${members})
  endforeach()
  list(REMOVE_ITEM all_sources ${ordered})
  list(APPEND ordered ${all_sources})
  set_target_properties(${target} PROPERTIES SOURCES "${ordered}" UNITY_BUILD ON
                                             UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Each library is one folder: every source file of the folder, and nothing else, belongs to it.
function(kalvo_add_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(KALVO_UNITY)
    kalvo_unity_build(${name})
  endif()
endfunction()

# One CTest entry per GoogleTest suite of an executable: the suite's tests share one process,
# which spares each of them the start and the exit-time leak scan of a sanitized process. The
# suites are listed when ctest starts (after the build), and again whenever the executable is
# newer than the list. FILTER picks the suites (a --gtest_filter); LIST_VAR names the variable
# that holds the entries' names, for properties set once they are known.
function(kalvo_add_test_suites exe)
  cmake_parse_arguments(ARG "" "FILTER;LIST_VAR;TIMEOUT;SKIP_REGULAR_EXPRESSION"
                        "LABELS;ENVIRONMENT;ENVIRONMENT_MODIFICATION" ${ARGN})
  set(properties "LABELS [==[${ARG_LABELS}]==] TIMEOUT ${ARG_TIMEOUT}")
  if(ARG_ENVIRONMENT)
    string(APPEND properties " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]")
  endif()
  if(ARG_ENVIRONMENT_MODIFICATION)
    string(APPEND properties " ENVIRONMENT_MODIFICATION [==[${ARG_ENVIRONMENT_MODIFICATION}]==]")
  endif()
  if(ARG_SKIP_REGULAR_EXPRESSION)
    string(APPEND properties " SKIP_REGULAR_EXPRESSION [==[${ARG_SKIP_REGULAR_EXPRESSION}]==]")
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${ARG_LIST_VAR})
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KalvoSuiteTests.cmake)
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(kalvo_suites_exe [==[$<TARGET_FILE:${exe}>]==])
set(kalvo_suites_file [==[${base}_tests.cmake]==])
if(EXISTS \"\${kalvo_suites_exe}\")
  if(NOT EXISTS \"\${kalvo_suites_file}\" OR
     \"\${kalvo_suites_exe}\" IS_NEWER_THAN \"\${kalvo_suites_file}\" OR
     \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${kalvo_suites_file}\" OR
     [==[${script}]==] IS_NEWER_THAN \"\${kalvo_suites_file}\")
    include([==[${script}]==])
    kalvo_write_suite_tests(EXE \"\${kalvo_suites_exe}\" WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]
                            FILTER [==[${ARG_FILTER}]==] LIST_VAR ${ARG_LIST_VAR} TESTS_FILE \"\${kalvo_suites_file}\"
                            PROPERTIES [===[${properties}]===])
  endif()
  include(\"\${kalvo_suites_file}\")
else()
  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# A test executable per folder of tests/. Each suite is one CTest entry, except in the batch
# folder, whose tests are one entry each.
# Files named in EXCLUDE are built elsewhere (once, for several executables).
function(kalvo_add_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPENDS} kalvo_test_support GTest::gtest_main GTest::gmock)
  # The test files themselves are mostly GoogleTest's macros, whose optimised and sanitized code
  # costs close to half of their compile time; the code under test keeps its own flags.
  target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  if(KALVO_UNITY_TESTS)
    kalvo_unity_build(${exe})
  endif()
  target_compile_definitions(${exe} PRIVATE
    KALVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KALVO_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(sanitizer "")
  if(folder STREQUAL "gui" OR folder STREQUAL "window")
    # GTK and Mesa keep allocations alive until exit; only our own leaks matter, and those are
    # caught by the headless tests. The toolkit's theme parser calls strspn so often on one long
    # text that checking each call to the text's end (strict_string_checks) would take a sixth
    # of each start; the program calls it nowhere. Added to the options the run was given.
    set(sanitizer "ASAN_OPTIONS=string_append::detect_leaks=0:intercept_strspn=0")
  elseif(folder STREQUAL "batch")
    # These start the program, which needs the display of the window tests.
    set(env "")
  else()
    set(env "DISPLAY=")
  endif()
  # A window test executable that finds no display skips its tests and says why. A suite's run
  # is counted as skipped then, or when every test of it was skipped and none failed (gtest's
  # summary then ends with the skipped ones).
  set(skipped "Window tests skipped: |\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:(\n\\[  SKIPPED \\] [^\n]*)*\n*$")
  if(folder STREQUAL "gui")
    # The window tests share the display DISPLAY names, and each suite runs in one process,
    # which starts the toolkit once for all its tests.
    kalvo_add_test_suites(${exe} FILTER "-*OnScreen.*" LIST_VAR ${exe}_windowed TIMEOUT 600
                          LABELS ${folder} ENVIRONMENT_MODIFICATION "${sanitizer}"
                          SKIP_REGULAR_EXPRESSION "${skipped}")
    # Suites named "...OnScreen" move the display's mouse pointer: each of them runs on a
    # virtual display of its own, so that no other test's window lies under the pointer; its
    # tests share that display and the toolkit, one after another, as the other suites do.
    kalvo_add_test_suites(${exe} FILTER "*OnScreen.*" LIST_VAR ${exe}_on_screen TIMEOUT 600
                          LABELS ${folder} ENVIRONMENT KALVO_TEST_OWN_DISPLAY=1
                          ENVIRONMENT_MODIFICATION "${sanitizer}" SKIP_REGULAR_EXPRESSION "${skipped}")
  elseif(folder STREQUAL "window")
    # A window test drives the whole program through a session of a user. Each suite runs in
    # one process on a virtual display of its own, which its tests share one after another
    # (they are window tests as well: label gui). Suites named "Laptop..." hold the tests whose
    # outcome depends on the screen: they run on a laptop's 1366 x 768 screen with the window
    # manager openbox instead, and those named "SmallScreen..." on an 800 x 600 one. On a
    # machine loaded beyond its cores a test can take several times its usual minute or two.
    kalvo_add_test_suites(${exe} FILTER "-Laptop*:SmallScreen*" LIST_VAR ${exe}_TESTS TIMEOUT 1800
                          LABELS ${folder} gui ENVIRONMENT_MODIFICATION "${sanitizer}"
                          SKIP_REGULAR_EXPRESSION "${skipped}")
    kalvo_add_test_suites(${exe} FILTER "Laptop*" LIST_VAR ${exe}_laptop TIMEOUT 1800
                          LABELS ${folder} gui laptop
                          ENVIRONMENT KALVO_TEST_SCREEN=1366x768 KALVO_TEST_WINDOW_MANAGER=openbox
                          ENVIRONMENT_MODIFICATION "${sanitizer}" SKIP_REGULAR_EXPRESSION "${skipped}")
    kalvo_add_test_suites(${exe} FILTER "SmallScreen*" LIST_VAR ${exe}_small_screen TIMEOUT 1800
                          LABELS ${folder} gui laptop
                          ENVIRONMENT KALVO_TEST_SCREEN=800x600 KALVO_TEST_WINDOW_MANAGER=openbox
                          ENVIRONMENT_MODIFICATION "${sanitizer}" SKIP_REGULAR_EXPRESSION "${skipped}")
  elseif(folder STREQUAL "batch")
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 LABELS ${folder} ENVIRONMENT "${env}")
  else()
    # A suite's time is its tests' together: twice what one test was given.
    kalvo_add_test_suites(${exe} LIST_VAR ${exe}_TESTS TIMEOUT 600 LABELS ${folder} ENVIRONMENT "${env}")
  endif()
endfunction()
