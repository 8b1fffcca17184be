# Runs the program once with an argument list and checks how it ended.
#   -DPROGRAM=<path> -DARGS=<;-list> -DEXPECT_STATUS=<n> [-DEXPECT_STDERR=<regex>] [-DUNSET_DISPLAY=ON]
#   [-DDEAD_DISPLAY=ON] [-DHOME_DIR=<folder>]
# DEAD_DISPLAY names an X display that no server serves (its socket does not exist), as on a
# machine where DISPLAY was inherited from a session that has gone.
# A crash or a signal gives a status text instead of a number and fails the check, as does a
# program that never ends (the test's TIMEOUT).
if(UNSET_DISPLAY)
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
  unset(ENV{QT_QPA_PLATFORM})
endif()
if(DEAD_DISPLAY)
  set(number 7391)
  while(EXISTS /tmp/.X11-unix/X${number})
    math(EXPR number "${number} + 1")
  endwhile()
  set(ENV{DISPLAY} ":${number}")
endif()
if(HOME_DIR)
  file(MAKE_DIRECTORY ${HOME_DIR})
  set(ENV{HOME} ${HOME_DIR})
  set(ENV{XDG_CONFIG_HOME} ${HOME_DIR}/.config)
  set(ENV{XDG_DATA_HOME} ${HOME_DIR}/.local/share)
  set(ENV{XDG_RUNTIME_DIR} ${HOME_DIR}/runtime)
  file(MAKE_DIRECTORY ${HOME_DIR}/runtime)
  file(CHMOD ${HOME_DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
execute_process(COMMAND ${PROGRAM} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "status: ${status}\nstdout: ${out}\nstderr: ${err}")
if(NOT "${status}" STREQUAL "${EXPECT_STATUS}")
  message(FATAL_ERROR "expected exit status ${EXPECT_STATUS}, got '${status}'")
endif()
if(DEFINED EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "standard error does not match '${EXPECT_STDERR}'")
endif()
