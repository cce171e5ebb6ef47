find_package(Iconv REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GCAB REQUIRED IMPORTED_TARGET libgcab-1.0)

# Each library is one folder: every source file of the folder, and nothing else, belongs to it.
function(kalvo_add_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# A test executable per folder of tests/; every test of it becomes one CTest entry.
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
  # Each test file parses GoogleTest and the headers under test again; compiled a few at a
  # time as one unit, they are parsed once per batch, so the helpers a test file keeps to
  # itself need names of their own within its folder. GCC takes the files of a batch for
  # headers and would warn that their fixtures, kept in anonymous namespaces, are used by
  # the tests beside them. The window tests' files each keep their own pumps and example
  # paths of one name, and are compiled one by one.
  if(KALVO_UNITY_TESTS AND NOT folder STREQUAL "window")
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A file that takes in a dialog's control numbers for all of itself (using namespace
    # board_ids) would hand them to the files after it, whose dialogs use the same names.
    foreach(source IN LISTS sources)
      file(STRINGS ${source} takes_ids REGEX "^using namespace [a-z_]+_ids;")
      if(takes_ids)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_compile_definitions(${exe} PRIVATE
    KALVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KALVO_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(folder STREQUAL "gui" OR folder STREQUAL "window")
    # GTK and Mesa keep allocations alive until exit; only our own leaks matter,
    # and those are caught by the headless tests.
    set(env "ASAN_OPTIONS=detect_leaks=0")
  elseif(folder STREQUAL "batch")
    # These start the program, which needs the display of the window tests.
    set(env "")
  else()
    set(env "DISPLAY=")
  endif()
  # A window test executable that finds no display skips its tests and says why; ctest
  # then counts them as skipped.
  set(skipped "\\[  SKIPPED \\]|Window tests skipped: ")
  if(folder STREQUAL "gui")
    # Suites named "...OnScreen" move the display's one mouse pointer: they run alone,
    # so that no other test's window lies under the pointer.
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-*OnScreen.*"
                         TEST_LIST ${exe}_windowed
                         PROPERTIES TIMEOUT 300 LABELS ${folder} ENVIRONMENT "${env}"
                         SKIP_REGULAR_EXPRESSION "${skipped}")
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "*OnScreen.*"
                         TEST_LIST ${exe}_on_screen
                         PROPERTIES TIMEOUT 300 LABELS ${folder} ENVIRONMENT "${env}" RUN_SERIAL TRUE
                         SKIP_REGULAR_EXPRESSION "${skipped}")
  elseif(folder STREQUAL "window")
    # A window test drives the whole program through a session of a user; on a machine loaded
    # beyond its cores it can take several times its usual minute or two. Suites named
    # "Laptop..." are the tests whose outcome depends on the screen: they run on a laptop's
    # 1366 x 768 screen with a window manager instead (the environment is set where the
    # labels are, tests/CMakeLists.txt).
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-Laptop*"
                         PROPERTIES TIMEOUT 900 LABELS ${folder} ENVIRONMENT "${env}"
                         SKIP_REGULAR_EXPRESSION "${skipped}")
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "Laptop*"
                         TEST_LIST ${exe}_laptop
                         PROPERTIES TIMEOUT 900 LABELS ${folder} SKIP_REGULAR_EXPRESSION "${skipped}")
  else()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 LABELS ${folder} ENVIRONMENT "${env}")
  endif()
endfunction()
