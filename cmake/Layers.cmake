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
