# Each layer is one static library made of every source in its folder, so a
# new file needs no CMake edit. Layers link downwards only:
#   app -> editors -> ui -> engine -> storage -> model -> platform
# A folder's main.cpp belongs to a program, never to the library.
function(quorel_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  quorel_warnings(${name})
endfunction()

# The include rules behind that order, checked at every build where a
# source changed (cmake/CheckLayers.cmake): a layer includes its own and
# lower layers' headers only, and only platform/ includes Qt or ODBC.
file(GLOB_RECURSE quorel_layer_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
  ${PROJECT_SOURCE_DIR}/model/*.cpp ${PROJECT_SOURCE_DIR}/model/*.h
  ${PROJECT_SOURCE_DIR}/storage/*.cpp ${PROJECT_SOURCE_DIR}/storage/*.h
  ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
  ${PROJECT_SOURCE_DIR}/ui/*.cpp ${PROJECT_SOURCE_DIR}/ui/*.h
  ${PROJECT_SOURCE_DIR}/editors/*.cpp ${PROJECT_SOURCE_DIR}/editors/*.h
  ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h)
set(quorel_layer_stamp ${PROJECT_BINARY_DIR}/layer_check.stamp)
add_custom_command(OUTPUT ${quorel_layer_stamp}
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D STAMP=${quorel_layer_stamp}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${quorel_layer_sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking what each layer includes"
  VERBATIM)
add_custom_target(layer_check ALL DEPENDS ${quorel_layer_stamp})
