# The load report's table of kinds and texts (ui/loadreport.cpp) against
# planted faults: each edit below, made to a copy of the source, must stop
# the build with its own message; the unchanged copy must build. (A case
# written by hand past the table is the business of the test
# LoadReport.EachKindIsToldWithTheMessageNamedAfterIt.)
#   cmake -D SOURCE_DIR=<checkout> -D GENERATED_DIR=<build>/generated -D CXX=<compiler>
#         -D WORK=<scratch folder> -P loadreport_kinds.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SOURCE_DIR}/ui/loadreport.cpp source)
set(problems "")

# name, the text replaced, its replacement, what the compiler must say (no
# semicolons: they would split the list)
set(cases
  "the text unchanged" "" "" ""
  "another kind's text, spelt with its namespace" "KIND_TEXT(CUT_TEXT)" "KIND_TEXT(::MAIN_LOAD_BAD_NUMBER)"
      "pasting \"XML_LOSS_\" and \"::\" does not give a valid preprocessing token"
  "another kind's text" "KIND_TEXT(CUT_TEXT)" "KIND_TEXT(BAD_NUMBER)"
      "duplicate case value"
  "an unrelated text" "KIND_TEXT(CUT_TEXT)" "KIND_TEXT(WARNING_TITLE)"
      "XML_LOSS_WARNING_TITLE.* was not declared"
  "a kind left out" "KIND_TEXT(CUT_TEXT)" ""
      "a kind of load loss without a message text")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 4)
  math(EXPR at1 "${at} + 1")
  math(EXPR at2 "${at} + 2")
  math(EXPR at3 "${at} + 3")
  list(GET cases ${at} name)
  list(GET cases ${at1} before)
  list(GET cases ${at2} after)
  list(GET cases ${at3} said)
  set(planted "${source}")
  if(NOT before STREQUAL "")
    string(FIND "${source}" "${before}" where)
    if(where EQUAL -1)
      string(APPEND problems "  ${name}: the source no longer holds the text to change\n")
      continue()
    endif()
    string(REPLACE "${before}" "${after}" planted "${source}")
  endif()
  file(WRITE ${WORK}/loadreport.cpp "${planted}")
  # In the C locale, so the compiler's quotes are plain ones.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -I${GENERATED_DIR} ${WORK}/loadreport.cpp
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(said STREQUAL "")
    if(failed)
      string(APPEND problems "  ${name}: does not build:\n${err}\n")
    endif()
  elseif(NOT failed)
    string(APPEND problems "  ${name}: builds\n")
  elseif(NOT err MATCHES "${said}")
    string(APPEND problems "  ${name}: fails without saying \"${said}\":\n${err}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "The load report's kind table lets planted faults through:\n${problems}")
endif()
