# A GoogleTest program as CTest tests: one test per case natively; one test
# for the whole program when it runs under Wine, whose start costs seconds.
# Arguments after the target are gtest_discover_tests' (PROPERTIES ...), and
# NOT_ON_WINDOWS with a GoogleTest pattern of cases about Linux alone.
function(tarvalin_gtest target)
  tarvalin_windows_program(${target})
  cmake_parse_arguments(PARSE_ARGV 1 gtest "" "DISCOVERY_TIMEOUT;NOT_ON_WINDOWS" "PROPERTIES")
  if(CMAKE_CROSSCOMPILING)
    if(gtest_NOT_ON_WINDOWS)
      add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${gtest_NOT_ON_WINDOWS})
    else()
      add_test(NAME ${target} COMMAND ${target})
    endif()
    if(gtest_PROPERTIES)
      set_tests_properties(${target} PROPERTIES ${gtest_PROPERTIES})
    endif()
    # The whole program in one go, on a busy machine.
    set_tests_properties(${target} PROPERTIES TIMEOUT 600)
  else()
    set(discover)
    if(gtest_DISCOVERY_TIMEOUT)
      set(discover DISCOVERY_TIMEOUT ${gtest_DISCOVERY_TIMEOUT})
    endif()
    gtest_discover_tests(${target} ${discover} PROPERTIES ${gtest_PROPERTIES})
  endif()
endfunction()

# Targets in the calling folder have no Qt, so no moc or uic step either,
# whatever qt_standard_project_setup() turned on for the whole build.
macro(tarvalin_without_qt)
  set(CMAKE_AUTOMOC OFF)
  set(CMAKE_AUTOUIC OFF)
endmacro()
