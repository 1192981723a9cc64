# Fails when a file includes a header of a layer it does not link: the
# layers' includes must point down, as their target_link_libraries do.
# Run as: cmake -DSOURCE=<tree> -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

# Each layer and the layers it may include, besides its own.
set(below_platform "")
set(below_quantities "")
set(below_linelist/words "quantities")
set(below_linelist/lines "linelist/words;quantities")
set(below_linelist/file "linelist/lines;linelist/words;quantities;platform")
set(below_linelist/document "linelist/file;linelist/lines;linelist/words;quantities;platform")
set(below_calcsheet "linelist/document;linelist/file;linelist/lines;linelist/words;quantities;platform")
set(below_ui "linelist/file;linelist/lines;linelist/words;quantities;platform")
set(below_takeoff
    "ui;calcsheet;linelist/document;linelist/file;linelist/lines;linelist/words;quantities;platform")
set(below_calculator "ui;linelist/lines;linelist/words;quantities;platform")
set(below_app
    "calculator;takeoff;ui;calcsheet;linelist/document;linelist/file;linelist/lines;linelist/words;quantities;platform")
set(below_batch "linelist/file;linelist/lines;linelist/words;quantities;platform")
set(layers platform quantities linelist/words linelist/lines linelist/file linelist/document
    calcsheet ui takeoff calculator app batch)

set(faults "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files "${SOURCE}/${layer}/*.h" "${SOURCE}/${layer}/*.cpp")
  set(allowed ${layer} ${below_${layer}})
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(folder "${header}" DIRECTORY)
      if(folder STREQUAL "")
        continue()  # a header beside the file
      endif()
      if(NOT folder IN_LIST allowed)
        file(RELATIVE_PATH shown "${SOURCE}" "${file}")
        list(APPEND faults "${shown}: includes ${header} (${layer} links only: ${below_${layer}})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes that point up or sideways:\n${text}")
endif()
message(STATUS "Every include points down")
