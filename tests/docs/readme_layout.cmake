# The README's layout table names every top-level folder of the checkout
# (build folders and hidden ones aside), so a newcomer meets none unexplained.
#   cmake -D SOURCE_DIR=<checkout> -P readme_layout.cmake
file(READ ${SOURCE_DIR}/README.md readme)
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(missing "")
foreach(entry IN LISTS entries)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${entry} OR entry MATCHES "^(\\.|build)")
    continue()
  endif()
  string(FIND "${readme}" "| `${entry}/`" atStart)
  string(FIND "${readme}" ", `${entry}/`" inList)
  if(atStart EQUAL -1 AND inList EQUAL -1)
    string(APPEND missing " ${entry}/")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "README.md's layout table lacks:${missing}")
endif()
