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
    gtest_discover_tests(${target} ${discover})
    # gtest_discover_tests flattens a property's list: two variables in one
    # ENVIRONMENT would make the second a property of its own and lose what
    # follows it, TIMEOUT among them. So the properties are set on the
    # discovered cases afterwards, each value as it was written.
    if(gtest_PROPERTIES)
      set(written)
      foreach(item IN LISTS gtest_PROPERTIES)
        string(APPEND written " [==[${item}]==]")
      endforeach()
      set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
      file(WRITE "${file}" "if(${target}_TESTS)\n"
        "  set_tests_properties(\${${target}_TESTS} PROPERTIES${written})\n"
        "endif()\n")
      # After the discovered cases' own file, which gtest_discover_tests added.
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
    endif()
  endif()
endfunction()

# Targets in the calling folder have no Qt, so no moc or uic step either,
# whatever qt_standard_project_setup() turned on for the whole build.
macro(tarvalin_without_qt)
  set(CMAKE_AUTOMOC OFF)
  set(CMAKE_AUTOUIC OFF)
endmacro()
