# Every program built for Windows carries the manifest that makes its narrow
# file functions and arguments UTF-8 (Windows 10 1903 and later).
# WINDOWED: a program with windows and the icon, no console of its own.
function(tarvalin_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "WINDOWED" "" "")
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/packaging/windows/utf8.rc)
    if(program_WINDOWED)
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/packaging/windows/tarvalin.rc)
      set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
    endif()
  endif()
endfunction()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Test programs and the tools the build runs start under Wine.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env TARVALIN_WINDOWS_SDK=${TARVALIN_WINDOWS_SDK} ${PROJECT_SOURCE_DIR}/cmake/wine-run)
endif()
