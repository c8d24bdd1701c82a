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

# The include rules behind that order (cmake/CheckLayers.cmake): a layer
# reads its own and lower layers' headers only, platform's private headers
# stay in platform/, code below ui reads no generated panel header, and only
# platform/ reads Qt or ODBC headers. The link order alone cannot catch
# these, since every layer sees the whole source tree and, through the
# platform library, Qt's include folders. The check reads what the compiler
# reads, not how an include line is spelt: every source and header of a
# layer is run through the compiler's preprocessor (-M) with the layer's own
# include folders and definitions, and the header paths it resolves are
# judged. Ninja reruns a source's listing when it or any header it reads
# changes, and the layer's check when a listing changes.
set(QUOREL_LAYER_DEPS ${PROJECT_BINARY_DIR}/layer_deps)
set(QUOREL_LAYER_CONFIG ${QUOREL_LAYER_DEPS}/config.cmake)

# layer: the folder; target: the library or program compiled from it.
function(quorel_layer_check layer target)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(configFlags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(defs "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  # The project's folders as -I, the libraries' as -isystem, as the compile
  # has them (a -I /usr/include would reorder the system headers).
  set(dirs "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>")
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source "${PROJECT_SOURCE_DIR}")
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" binary "${PROJECT_BINARY_DIR}")
  set(ours "^(${source}|${binary})(/|$)")
  # The compiler's own folders are left out, as the compile leaves them out.
  set(implicit "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" dir "${dir}")
    list(APPEND implicit "${dir}")
  endforeach()
  list(JOIN implicit "|" implicit)
  set(ourDirs "$<FILTER:${dirs},INCLUDE,${ours}>")
  set(theirDirs "$<FILTER:$<FILTER:${dirs},EXCLUDE,${ours}>,EXCLUDE,^(${implicit})$>")
  set(options "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>")
  set(listings "")
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    set(out ${QUOREL_LAYER_DEPS}/${rel}.d)
    # The compiler writes the listing but makes no folder for it; Ninja makes
    # the folders of a command's outputs, the Makefiles generator does not.
    get_filename_component(outDir ${out} DIRECTORY)
    file(MAKE_DIRECTORY ${outDir})
    set(language "")
    if(src MATCHES "\\.h$")
      set(language -x c++)
    endif()
    # The listing is also the command's depfile; Ninja reads (and deletes)
    # the copy CMake makes of it, and Make reads CMake's translation of it, so
    # the listing stays for the check under either generator.
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++${CMAKE_CXX_STANDARD} ${configFlags} "${options}"
              "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>" "-I$<JOIN:${ourDirs},;-I>"
              "$<$<BOOL:${theirDirs}>:-isystem;$<JOIN:${theirDirs},;-isystem;>>"
              -w -M -MT ${out} -MF ${out} ${language} ${src}
      DEPFILE ${out}
      DEPENDS ${src} panel_headers
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND listings ${out})
  endforeach()
  set(stamp ${QUOREL_LAYER_DEPS}/${layer}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -D LAYER=${layer} -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -D DEPS_DIR=${QUOREL_LAYER_DEPS} -D CONFIG=${QUOREL_LAYER_CONFIG} -D STAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${listings} ${QUOREL_LAYER_CONFIG} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking what ${layer}/ includes"
    VERBATIM)
  add_custom_target(layer_check_${layer} DEPENDS ${stamp})
  add_dependencies(layer_check layer_check_${layer})
endfunction()

# Called once every layer's target exists.
function(quorel_layer_checks)
  # What the check needs to know of the build: where the generated panel
  # headers and Qt's headers are (the fixture test of the check reads it too).
  set(qtDirs "")
  foreach(qt Core Gui Widgets PrintSupport Test)
    string(APPEND qtDirs "$<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>;")
  endforeach()
  # Qt's own folders only: the modules also hand on the system's (OpenGL's
  # /usr/include and the like).
  set(qtDirs "$<REMOVE_DUPLICATES:$<FILTER:${qtDirs},INCLUDE,(/[Qq]t[0-9]*|/Qt[A-Za-z]+|/mkspecs/.*)$>>")
  file(GENERATE OUTPUT ${QUOREL_LAYER_CONFIG} CONTENT
"set(GENERATED_DIR \"${PROJECT_BINARY_DIR}/generated\")
set(BINARY_DIR \"${PROJECT_BINARY_DIR}\")
set(QT_DIRS \"${qtDirs}\")
set(CXX_COMPILER \"${CMAKE_CXX_COMPILER}\")
set(CXX_STANDARD \"c++${CMAKE_CXX_STANDARD}\")
")
  add_custom_target(layer_check ALL)
  foreach(layer platform model storage engine ui editors)
    quorel_layer_check(${layer} quorel_${layer})
  endforeach()
  quorel_layer_check(app Quorel)
endfunction()
