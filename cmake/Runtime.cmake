# The program reads panels, language files, pictures, help and the sample
# year from its working directory and writes config.ini, misc and times
# there. It runs from ${QUOREL_RUNDIR}, a copy inside the build folder, so
# running it never dirties the checkout.
set(QUOREL_RUNDIR ${PROJECT_BINARY_DIR}/run)
set(QUOREL_RUNDIR ${QUOREL_RUNDIR} PARENT_SCOPE)
add_custom_target(runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOREL_RUNDIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/panels ${QUOREL_RUNDIR}/panels
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/lng ${QUOREL_RUNDIR}/lng
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${QUOREL_RUNDIR}/resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/samples ${QUOREL_RUNDIR}/samples
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Help ${QUOREL_RUNDIR}/Help
  COMMENT "Copying run-time files to ${QUOREL_RUNDIR}")

# Quorel starts Mailpost from its own folder, never through PATH, so the two
# programs live side by side in the run directory.
foreach(program Quorel Mailpost)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUOREL_RUNDIR})
  endif()
endforeach()
