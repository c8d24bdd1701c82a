# The two Docs checks against planted faults: each edit below, made to a copy
# of the page, must fail the menu and controls check with its message; the folder check
# must pass an untracked folder and fail a tracked one the README lacks.
#   cmake -D SOURCE_DIR=<checkout> -D WORK=<scratch folder> -P planted_faults.cmake
cmake_minimum_required(VERSION 3.25)
find_program(GIT git REQUIRED)
file(REMOVE_RECURSE ${WORK})
set(problems "")

# A scratch checkout: the edited page beside the real panels and sources.
set(tree ${WORK}/tree)
file(MAKE_DIRECTORY ${tree}/docs)
foreach(folder panels ui editors)
  file(CREATE_LINK ${SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
endforeach()
file(READ ${SOURCE_DIR}/docs/design.md page)

set(open "| File > Open... | `LoadXmlCallback` | `ui/filecommands.cpp` |\n")
set(save "| File > Save | `SaveXmlCallback` | `ui/filecommands.cpp` |\n")
set(new "| File > New | `NewFileCallback` | `ui/filecommands.cpp` |\n")
# name, the text replaced, its replacement, what the check must say
set(cases
  "Open row deleted" "${open}" "" "the item \"File > Open...\\|LoadXmlCallback\" \\(label\\|callback\\) has no row"
  "Save row deleted" "${save}" "" "the item \"File > Save\\|SaveXmlCallback\" \\(label\\|callback\\) has no row"
  "a header named" "`NewFileCallback` | `ui/filecommands.cpp`" "`NewFileCallback` | `ui/filecommands.h`"
      "NewFileCallback in ui/filecommands.h, which is no source"
  "a file with a digit" "`NewFileCallback` | `ui/filecommands.cpp`" "`NewFileCallback` | `ui/filecommands2.cpp`"
      "NewFileCallback in ui/filecommands2.cpp, which is no source"
  "another label" "| File > Open... |" "| File > Load... |"
      "the row \"File > Load...\\|LoadXmlCallback\" \\(label\\|callback\\) is no item"
  "another callback's file" "`PrintCallback` | `ui/workspaceprint.cpp`" "`PrintCallback` | `ui/filecommands.cpp`"
      "PrintCallback is not defined in ui/filecommands.cpp"
  "a row without backticks" "| File > Exit | `ExitCallback` |" "| File > Exit | ExitCallback |"
      "a row that cannot be read: \\| File > Exit \\| ExitCallback"
  "a row with a fourth cell" "| File > Exit | `ExitCallback` |" "| File > Exit | Ctrl+X | `ExitCallback` |"
      "a row that cannot be read: \\| File > Exit \\| Ctrl\\+X"
  "rows swapped" "${new}${open}" "${open}${new}" "MENUBAR: the rows are not in the menu's order"
  "a control's file" "`MainZoomCallback` | `ui/workspaceviews.cpp`" "`MainZoomCallback` | `ui/startup.cpp`"
      "MainZoomCallback is not defined in ui/startup.cpp"
  "a popup table's bar unnamed" "(`zasedenost.uir`, menu bar `POPUPMENU`," "(`zasedenost.uir`,"
      "a menu table whose menu bar the paragraph before does not name"
  # The main window's controls table, row by row against the panel file.
  "Save control row deleted" "| `WORKSPACE_SAVE` | command | Save | `SaveButtonCallback` | `ui/filecommands.cpp` |\n" ""
      "the control \"WORKSPACE_SAVE\\|command\\|Save\\|SaveButtonCallback\" \\(control\\|kind\\|label\\|callback\\) has no row"
  "a control's label" "| `WORKSPACE_SAVE` | command | Save |" "| `WORKSPACE_SAVE` | command | Store |"
      "WORKSPACE_SAVE's label is \"Store\" on the page, \"Save\" in workspace.uir:WORKSPACE"
  "a control's kind" "| `WORKSPACE_WEEKSLIDE` | slider |" "| `WORKSPACE_WEEKSLIDE` | numeric |"
      "WORKSPACE_WEEKSLIDE's kind is \"numeric\" on the page, \"slider\" in workspace.uir:WORKSPACE"
  "a control's callback its file also defines" "| Room, Tutor, Year | `RefreshWorkspaceCallback` |"
      "| Room, Tutor, Year | `MainSelectLookCallback` |"
      "WORKSPACE_ROOM's callback is \"MainSelectLookCallback\" on the page, \"RefreshWorkspaceCallback\""
  "labels of a shared row swapped" "| Room, Tutor, Year |" "| Tutor, Room, Year |"
      "WORKSPACE_ROOM's label is \"Tutor\" on the page, \"Room\""
  "a label of a shared row left out" "| Room, Tutor, Year |" "| Room, Tutor |"
      "a row that cannot be read: \\| `WORKSPACE_ROOM`, `_TUTOR`, `_YEAR` \\| ring \\| Room, Tutor \\|"
  "a control without a callback" "`WORKSPACE_TABLE`, `WORKSPACE_TABLE_2` |" "`WORKSPACE_TABLE`, `WORKSPACE_TABLE_2`, `_LEGEND` |"
      "WORKSPACE_LEGEND is no control of workspace.uir:WORKSPACE with a callback"
  "the controls table's heading renamed" "| control | kind | label | callback | file |" "| control | kind | label | handler | file |"
      "a table whose heading the check does not know .*: \\| control \\| kind \\| label \\| handler \\| file \\|"
  "the controls table's panel unnamed" "(`workspace.uir`, panel `WORKSPACE`)" "(`workspace.uir`)"
      "a controls table whose panel the paragraph before does not name"
  "the controls table given to another panel" "(`workspace.uir`, panel `WORKSPACE`)" "(`workspace.uir`, panel `WORKSPACE_2`)"
      "workspace.uir:WORKSPACE: the panel's controls have no table on the page")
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
  string(FIND "${page}" "${before}" where)
  if(where EQUAL -1)
    string(APPEND problems "  ${name}: the page no longer holds the text to change\n")
    continue()
  endif()
  string(REPLACE "${before}" "${after}" planted "${page}")
  file(WRITE ${tree}/docs/design.md "${planted}")
  execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${tree}
                          -P ${CMAKE_CURRENT_LIST_DIR}/menu_commands.cmake
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\n" " " err "${err}")
  string(REGEX REPLACE "  +" " " err "${err}")
  if(NOT failed)
    string(APPEND problems "  ${name}: the menu check passed\n")
  elseif(NOT err MATCHES "${said}")
    string(APPEND problems "  ${name}: the menu check failed without saying \"${said}\":\n${err}\n")
  endif()
endforeach()
file(WRITE ${tree}/docs/design.md "${page}")
execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/menu_commands.cmake
                RESULT_VARIABLE failed ERROR_VARIABLE err)
if(failed)
  string(APPEND problems "  the unchanged page: the menu check failed:\n${err}\n")
endif()

# The check of the names on the page, in a scratch checkout of its own: the
# real folders beside an edited page.
set(names ${WORK}/names)
file(MAKE_DIRECTORY ${names}/docs)
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(folder IN LISTS folders)
  get_filename_component(base ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT base STREQUAL "docs" AND NOT base MATCHES "^\\.")
    file(CREATE_LINK ${folder} ${names}/${base} SYMBOLIC)
  endif()
endforeach()
set(nameCases
  "a file renamed" "`ui/loadreport.*`" "`ui/loadreports.*`" "the page names ui/loadreports.\\*, which matches no file"
  "a source named that is gone" "`storage/xmlreadrecords.cpp`" "`storage/xmlreadrecord.cpp`"
      "the page names storage/xmlreadrecord.cpp, which does not exist"
  "a message prefix left out" "`LTR_` letters" "letters" "the message prefix LTR_ \\(6 keys\\) is not on the page")
list(LENGTH nameCases count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 4)
  math(EXPR at1 "${at} + 1")
  math(EXPR at2 "${at} + 2")
  math(EXPR at3 "${at} + 3")
  list(GET nameCases ${at} name)
  list(GET nameCases ${at1} before)
  list(GET nameCases ${at2} after)
  list(GET nameCases ${at3} said)
  string(FIND "${page}" "${before}" where)
  if(where EQUAL -1)
    string(APPEND problems "  ${name}: the page no longer holds the text to change\n")
    continue()
  endif()
  string(REPLACE "${before}" "${after}" planted "${page}")
  file(WRITE ${names}/docs/design.md "${planted}")
  execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${names} -P ${CMAKE_CURRENT_LIST_DIR}/design_names.cmake
                  RESULT_VARIABLE failed ERROR_VARIABLE err)
  string(REPLACE "\n" " " err "${err}")
  string(REGEX REPLACE "  +" " " err "${err}")
  if(NOT failed)
    string(APPEND problems "  ${name}: the names check passed\n")
  elseif(NOT err MATCHES "${said}")
    string(APPEND problems "  ${name}: the names check failed without saying \"${said}\":\n${err}\n")
  endif()
endforeach()
file(WRITE ${names}/docs/design.md "${page}")
execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${names} -P ${CMAKE_CURRENT_LIST_DIR}/design_names.cmake
                RESULT_VARIABLE failed ERROR_VARIABLE err)
if(failed)
  string(APPEND problems "  the unchanged page: the names check failed:\n${err}\n")
endif()

# The folder check in a scratch repository.
set(repo ${WORK}/repo)
file(WRITE ${repo}/README.md "| folder | what |\n|---|---|\n| `src/` | the code |\n")
file(WRITE ${repo}/src/main.c "")
file(WRITE ${repo}/build-local/cache.txt "")
file(WRITE ${repo}/.hidden/x "")
execute_process(COMMAND ${GIT} -C ${repo} init -q)
execute_process(COMMAND ${GIT} -C ${repo} add README.md src/main.c .hidden/x)
execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${repo} -P ${CMAKE_CURRENT_LIST_DIR}/readme_layout.cmake
                RESULT_VARIABLE failed ERROR_VARIABLE err)
if(failed)
  string(APPEND problems "  an untracked build folder: the folder check failed:\n${err}\n")
endif()
file(WRITE ${repo}/extra/notes.txt "")
execute_process(COMMAND ${GIT} -C ${repo} add extra/notes.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${repo} -P ${CMAKE_CURRENT_LIST_DIR}/readme_layout.cmake
                RESULT_VARIABLE failed ERROR_VARIABLE err)
if(NOT failed OR NOT err MATCHES "lacks: extra/")
  string(APPEND problems "  a tracked folder the README lacks: the folder check did not name it:\n${err}\n")
endif()

if(problems)
  message(FATAL_ERROR "The Docs checks let planted faults through:\n${problems}")
endif()
