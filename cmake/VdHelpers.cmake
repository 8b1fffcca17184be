# Small helpers shared by the folders' CMakeLists.

# Adds a folder only once it has a CMakeLists.txt, so that folders can land one at a time.
function(vd_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# vd_glob_sources(<out-var> <dir>): every .cpp/.h directly in <dir>, re-globbed at build time.
function(vd_glob_sources out dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# vd_add_gtest(<target> LABEL <label> [LIBS ...] [SOURCES ...]): one GoogleTest executable,
# its cases registered with CTest under the label.
function(vd_add_gtest target)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
