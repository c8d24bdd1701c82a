# Run as a script (cmake -P) by the layer_check target of every build: fails
# when a source includes a header of a layer above its own, or when code
# outside platform/ includes Qt or ODBC headers. The libraries' link order
# alone cannot catch either, since every layer sees the whole source tree and,
# through the platform library, Qt's include folders.
#   -D SOURCE_DIR=<checkout>  -D STAMP=<file touched when all is well>
set(layers platform model storage engine ui editors app)
set(problems "")
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} rank)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
      if(header MATCHES "^([a-z]+)/")
        set(folder ${CMAKE_MATCH_1})
        list(FIND layers ${folder} used)
        if(used GREATER rank)
          string(APPEND problems "  ${shown}: includes ${header}, from the layer above it (${folder})\n")
        elseif(folder STREQUAL "panels" AND rank LESS 4)
          string(APPEND problems "  ${shown}: includes ${header}; the panel constants belong to ui and above\n")
        endif()
      endif()
      if(NOT layer STREQUAL "platform" AND "${line}" MATCHES "<"
         AND (header MATCHES "^Q[A-Za-z]*(/|$)" OR header MATCHES "^(sql|sqlext|sqltypes|sqlucode)\\.h$"))
        string(APPEND problems "  ${shown}: includes ${header}; only platform/ includes Qt or ODBC\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Layers include only their own and lower layers "
                      "(app > editors > ui > engine > storage > model > platform):\n${problems}")
endif()
file(TOUCH ${STAMP})
