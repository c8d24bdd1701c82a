# docs/design.md names files and folders for a reader to open, and the
# prefixes of the message keys: every path it names in backticks must exist
# (a name with "*" must match something), and every prefix that two or more
# keys of the English message table share must be on the page.
#   cmake -D SOURCE_DIR=<checkout> -P design_names.cmake
cmake_minimum_required(VERSION 3.25)
set(problems "")
file(READ ${SOURCE_DIR}/docs/design.md page)
string(REPLACE ";" "<semicolon>" page "${page}")

# The checkout's folders a path on the page may start with.
set(folders platform model storage engine ui editors app mailpost tests cmake panels lng bench scripts docs
  tools samples resources Help fuzz)
list(JOIN folders "|" folderPattern)
string(REGEX MATCHALL "`[^`\n]+`" quoted "${page}")
list(REMOVE_DUPLICATES quoted)
foreach(token IN LISTS quoted)
  string(REGEX REPLACE "^`(.*)`$" "\\1" name "${token}")
  # Patterns with a placeholder ("lng/lng<N>.ini") stand for no one file.
  if(NOT name MATCHES "^(${folderPattern})/" OR name MATCHES "[<> ]")
    continue()
  endif()
  if(name MATCHES "\\*")
    file(GLOB found ${SOURCE_DIR}/${name})
    if(NOT found)
      string(APPEND problems "  the page names ${name}, which matches no file\n")
    endif()
  elseif(NOT EXISTS ${SOURCE_DIR}/${name})
    string(APPEND problems "  the page names ${name}, which does not exist\n")
  endif()
endforeach()

# The prefixes of the message keys, with how many keys share each.
file(STRINGS ${SOURCE_DIR}/lng/lng2.ini lines REGEX "^[A-Z][A-Z0-9_]*=")
set(prefixes "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Z][A-Z0-9]*_)")
    set(prefix ${CMAKE_MATCH_1})
    if(NOT DEFINED "keys_${prefix}")
      set("keys_${prefix}" 0)
      list(APPEND prefixes ${prefix})
    endif()
    math(EXPR "keys_${prefix}" "${keys_${prefix}} + 1")
  endif()
endforeach()
foreach(prefix IN LISTS prefixes)
  if(keys_${prefix} GREATER 1)
    string(FIND "${page}" "`${prefix}`" at)
    if(at EQUAL -1)
      string(APPEND problems "  the message prefix ${prefix} (${keys_${prefix}} keys) is not on the page\n")
    endif()
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "docs/design.md names what the checkout does not hold:\n${problems}")
endif()
