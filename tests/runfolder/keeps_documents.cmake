# cmake -D SOURCE_DIR=<checkout> -D WORK=<scratch folder> -P keeps_documents.cmake
#
# The build's run-folder step, twice over a scratch run folder: a year saved
# over the sample and the files the program wrote survive the second build,
# while a panel file changed in the run folder is put back from the checkout.
set(run "${WORK}/run")
file(REMOVE_RECURSE "${WORK}")
macro(build_run_folder)
  execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${SOURCE_DIR} -D RUNDIR=${run}
                          -P ${SOURCE_DIR}/cmake/RunFolder.cmake RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run-folder step failed: ${status}")
  endif()
endmacro()

build_run_folder()
foreach(file samples/sample_uni.xml panels/workspace.uir lng/lng2.ini resources/key.png)
  if(NOT EXISTS "${run}/${file}")
    message(FATAL_ERROR "a first build leaves out ${file}")
  endif()
endforeach()

set(saved "<?xml version=\"1.0\"?>\n<root><!-- the planner's own year --></root>\n")
file(WRITE "${run}/samples/sample_uni.xml" "${saved}")
file(WRITE "${run}/misc" "1\n")
file(WRITE "${run}/times" "07:00\n")
file(WRITE "${run}/config.ini" "language=2\n")
file(WRITE "${run}/panels/workspace.uir" "damaged")

build_run_folder()
file(READ "${run}/samples/sample_uni.xml" after)
if(NOT after STREQUAL saved)
  message(FATAL_ERROR "a rebuild replaced the year saved over the sample")
endif()
foreach(file misc times config.ini)
  if(NOT EXISTS "${run}/${file}")
    message(FATAL_ERROR "a rebuild removed ${file}")
  endif()
endforeach()
file(READ "${run}/panels/workspace.uir" panel)
file(READ "${SOURCE_DIR}/panels/workspace.uir" original)
if(NOT panel STREQUAL original)
  message(FATAL_ERROR "a rebuild did not refresh the program's own panel file")
endif()
file(REMOVE_RECURSE "${WORK}")
