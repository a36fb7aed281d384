# Every `#include "<folder>/…"` of the sources and headers of each layer names
# its own folder or one before it in the order of src/CMakeLists.txt; the
# dialogs (ui) and the front end (cli) include every layer but not each other.
# The compile finds most wrong-way includes; this also finds one in a header
# that no source of its own layer includes. Run by CTest as
#   cmake -DSOURCE_DIR=<src> "-DLAYERS=xml;config;…" "-DTOPS=ui;cli" -P includes.cmake
cmake_minimum_required(VERSION 3.22)
set(bad)
set(below)
foreach(layer ${LAYERS} ${TOPS})
  if(layer IN_LIST TOPS)
    set(allowed ${LAYERS} ${layer})
  else()
    list(APPEND below ${layer})
    set(allowed ${below})
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" folder "${line}")
      if((folder IN_LIST LAYERS OR folder IN_LIST TOPS) AND NOT folder IN_LIST allowed)
        file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
        list(APPEND bad "${where}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Includes of a later layer:\n  ${text}")
endif()
