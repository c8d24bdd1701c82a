# cmake -D SOURCE_DIR=<checkout> -D RUNDIR=<run folder> -P RunFolder.cmake
#
# Fills the run folder the program starts in. Panels, language files,
# pictures and help belong to the program and follow the checkout on every
# build. The sample year is a document: the planner opens it at start and
# saves over it, so it is copied only when missing and never replaced; the
# same holds for the files the program writes there (config.ini, misc, times),
# should the checkout ever carry them.
if(NOT DEFINED SOURCE_DIR OR NOT DEFINED RUNDIR)
  message(FATAL_ERROR "RunFolder.cmake needs SOURCE_DIR and RUNDIR")
endif()
file(MAKE_DIRECTORY "${RUNDIR}")
foreach(folder panels lng resources Help)
  file(COPY "${SOURCE_DIR}/${folder}" DESTINATION "${RUNDIR}")
endforeach()

function(copy_if_missing relative)
  if(EXISTS "${SOURCE_DIR}/${relative}" AND NOT EXISTS "${RUNDIR}/${relative}")
    get_filename_component(folder "${RUNDIR}/${relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE_DIR}/${relative}" "${RUNDIR}/${relative}")
  endif()
endfunction()

file(GLOB_RECURSE samples RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/samples/*")
foreach(file IN LISTS samples)
  copy_if_missing("${file}")
endforeach()
foreach(file config.ini misc times)
  copy_if_missing("${file}")
endforeach()
