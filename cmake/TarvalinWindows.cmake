# Every program built for Windows carries the manifest that makes its narrow
# file functions and arguments UTF-8 (Windows 10 1903 and later).
# and its version information. WINDOWED: a program with windows and the icon,
# no console of its own. DESCRIPTION: what Explorer calls the program.
function(tarvalin_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "WINDOWED" "DESCRIPTION" "")
  if(WIN32)
    get_target_property(program_name ${target} OUTPUT_NAME)
    if(NOT program_name)
      set(program_name ${target})
    endif()
    get_target_property(program_suffix ${target} SUFFIX)
    if(NOT program_suffix)
      set(program_suffix .exe)
    endif()
    set(program_description ${program_DESCRIPTION})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc @ONLY)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/packaging/windows/utf8.rc
                                     ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    # windres reads these files; CMake does not see that by itself.
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/packaging/windows/utf8.rc TARGET_DIRECTORY ${target}
                 PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/utf8.manifest)
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/packaging/windows/tarvalin.rc TARGET_DIRECTORY ${target}
                 PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/tarvalin.ico)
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
