# Every program built for Windows carries the manifest that makes its narrow
# file functions and arguments UTF-8 (Windows 10 1903 and later).
function(tarvalin_windows_program target)
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/packaging/windows/utf8.rc)
  endif()
endfunction()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Test programs and the tools the build runs start under Wine.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env TARVALIN_WINDOWS_SDK=${TARVALIN_WINDOWS_SDK} ${PROJECT_SOURCE_DIR}/cmake/wine-run)
endif()
