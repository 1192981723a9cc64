# A GoogleTest program as CTest tests: one test per case natively; one test
# for the whole program when it runs under Wine, whose start costs seconds.
# Arguments after the target are gtest_discover_tests' (PROPERTIES ...).
function(tarvalin_gtest target)
  tarvalin_windows_program(${target})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    cmake_parse_arguments(PARSE_ARGV 1 gtest "" "DISCOVERY_TIMEOUT" "PROPERTIES")
    if(gtest_PROPERTIES)
      set_tests_properties(${target} PROPERTIES ${gtest_PROPERTIES})
    endif()
    # The whole program in one go, on a busy machine.
    set_tests_properties(${target} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
