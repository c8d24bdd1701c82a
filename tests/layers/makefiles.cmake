# The layer check built with CMake's default generator (Unix Makefiles), as a
# packager or an IDE builds the project; the project's own scripts use
# Ninja, which makes the folders of a command's outputs itself. Only the
# check's targets are built (the panel constants they wait for, then the
# preprocessor over every layer's sources), not the program.
#   cmake -D SOURCE_DIR=<checkout> -D WORK=<scratch build folder> -D JOBS=<n> -P makefiles.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK} -G "Unix Makefiles" -DQUOREL_BENCH=OFF
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "Configuring with the Makefiles generator failed:\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target layer_check -j ${JOBS}
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "Building the layer check with the Makefiles generator failed:\n${out}${err}")
endif()
set(problems "")
foreach(layer platform model storage engine ui editors app)
  if(NOT EXISTS ${WORK}/layer_deps/${layer}.stamp)
    string(APPEND problems "  ${layer}/: the check did not run\n")
  endif()
endforeach()
file(GLOB_RECURSE listings ${WORK}/layer_deps/*.d)
if(NOT listings)
  string(APPEND problems "  no listing was kept for the check\n")
endif()
if(problems)
  message(FATAL_ERROR "The Makefiles build left the layer check undone:\n${problems}${out}")
endif()
file(REMOVE_RECURSE ${WORK})
