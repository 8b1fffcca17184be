# Small helpers shared by the folders' CMakeLists.

# vd_glob_sources(<out-var> <dir> [EXCLUDE names...]): every .cpp/.h in <dir> and its concern
# subfolders, re-globbed at build time.
function(vd_glob_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER _srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# vd_add_gtest(<target> [LIBS ...] SOURCES ...): one GoogleTest executable per test folder.
# Its cases get CTest labels by the name of their suite:
#   suites ending in "Gui" -> label gui (widgets on the offscreen platform),
#   suites ending in "Gl"  -> label gl  (real rendering; run under xvfb-run),
#   every other suite      -> label unit.
# A test that waits for something that never comes (a window on a real display) fails after five
# minutes instead of holding the run.
# Test names carry no printed parameter value (NO_PRETTY_VALUES): a value printed as its bytes
# would change the name in every build; parameterised suites name their cases instead.
# Executables linked with vdtestmain give each test process a private HOME and pick the Qt
# platform by the same suite-name rule (tests/support/qt/vdTestApp.cpp).
function(vd_add_gtest target)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  # Test-local headers are included by their path below the test folder ("shell/vdMenuTestUtil.h").
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # g++ 12 reports -Wrestrict and -Wstringop-overflow on inlined std::string code that is correct
  # (GCC bugs 105329 and 105651); tests build strings in ways that trigger them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
  if(NOT "vdtestmain" IN_LIST ARG_LIBS)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${target}
    TEST_FILTER "-*Gui.*:*Gl.*"
    PROPERTIES LABELS unit TIMEOUT 300
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  gtest_discover_tests(${target}
    TEST_FILTER "*Gui.*"
    PROPERTIES LABELS gui TIMEOUT 300
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  gtest_discover_tests(${target}
    TEST_FILTER "*Gl.*"
    PROPERTIES LABELS gl TIMEOUT 300
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# vd_add_shell_library(<name> <dir>): one of the main program's object libraries (app, view,
# analyses, ui). They call each other, so every consumer links all of them: ${VD_SHELL_LIBS}.
function(vd_add_shell_library name dir)
  vd_glob_sources(_srcs ${dir} EXCLUDE main.cpp)
  add_library(${name} OBJECT ${_srcs})
  target_link_libraries(${name} PUBLIC vdshellbase)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  set_property(GLOBAL APPEND PROPERTY VD_SHELL_LIBS ${name})
endfunction()
