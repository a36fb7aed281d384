# One layer's include root, through the preprocessor: a header of its own
# folder and everything it includes are found with the layer's include folders
# and definitions, and a header of every later folder is not found. Run by
# CTest (tests/CMakeLists.txt) as
#   cmake -DLAYER_FILE=<build>/layers/<layer>.cmake -P upward.cmake
# where the file sets CXX, LAYER, WORK, INCLUDES, DEFINES, OWN (a header of the
# layer) and LATER (one header of each folder the layer must not include).
cmake_minimum_required(VERSION 3.22)
include(${LAYER_FILE})

set(args -std=c++20 -E)
foreach(dir ${INCLUDES})
  list(APPEND args -I${dir})
endforeach()
foreach(def ${DEFINES})
  list(APPEND args -D${def})
endforeach()

file(MAKE_DIRECTORY ${WORK})
# Preprocesses a file holding only `#include "<header>"`.
function(probe header rc_var err_var)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(file ${WORK}/${name}.cpp)
  file(WRITE ${file} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} ${args} ${file} -o ${WORK}/${name}.i
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${err_var} "${out}${err}" PARENT_SCOPE)
endfunction()

probe(${OWN} rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${LAYER}: its own header ${OWN} is not found with the layer's include root:\n${err}")
endif()

set(reached)
foreach(header ${LATER})
  probe(${header} rc err)
  string(FIND "${err}" "${header}" named)
  if(rc EQUAL 0 OR named EQUAL -1 OR NOT err MATCHES "No such file|file not found")
    list(APPEND reached ${header})
    message("${LAYER} includes ${header}:\n${err}")
  endif()
endforeach()
if(reached)
  message(FATAL_ERROR "${LAYER}: a later layer's header is found: ${reached}")
endif()
list(LENGTH LATER n)
message("${LAYER}: ${OWN} is found; the headers of ${n} later folders are not")
