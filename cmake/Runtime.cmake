# The program reads panels, language files, pictures, help and the sample
# year from its working directory and writes config.ini, misc and times
# there. It runs from ${QUOREL_RUNDIR}, a copy inside the build folder, so
# running it never dirties the checkout. RunFolder.cmake says what a build
# refreshes there and what it leaves alone.
set(QUOREL_RUNDIR ${PROJECT_BINARY_DIR}/run)
add_custom_target(runtime ALL
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D RUNDIR=${QUOREL_RUNDIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/RunFolder.cmake
  COMMENT "Copying run-time files to ${QUOREL_RUNDIR}")

# Quorel starts Mailpost from its own folder, never through PATH, so the two
# programs live side by side in the run directory.
foreach(program Quorel Mailpost)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUOREL_RUNDIR})
  endif()
endforeach()

# What scripts/run.sh builds: the program, its mail sender and the run
# folder, without the test and benchmark programs.
add_custom_target(quorel_program)
add_dependencies(quorel_program runtime)
foreach(program Quorel Mailpost)
  if(TARGET ${program})
    add_dependencies(quorel_program ${program})
  endif()
endforeach()
