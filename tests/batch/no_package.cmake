# Configures SOURCE in BINARY without the windows and fails if cpack would
# find a package to make there.
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DTARVALIN_GUI=OFF -DTARVALIN_BATCH=ON
          -DBUILD_TESTING=OFF
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring without the windows failed")
endif()
if(EXISTS ${BINARY}/CPackConfig.cmake)
  message(FATAL_ERROR "a build without the windows offers a package")
endif()
file(REMOVE_RECURSE ${BINARY})
