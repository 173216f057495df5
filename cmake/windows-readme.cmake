# Writes the Windows zip's readme from its template, with the titles table
# of README.md (the one under "Using it") in plain text in place of
# @TITLES@, so that the two never disagree.
#
#   cmake -DREADME=README.md -DTEMPLATE=packaging/README-windows.txt.in
#         -DOUTPUT=README.txt -P cmake/windows-readme.cmake

# Semicolons would split CMake's lists: they travel as a control character.
string(ASCII 1 semicolon)
file(READ "${README}" readme)
string(REPLACE ";" "${semicolon}" readme "${readme}")
string(REPLACE "\n" ";" lines "${readme}")

# WORDS as lines of at most 76 characters, each after INDENT, into OUT.
function(wrap words indent out)
  string(REPLACE " " ";" words "${words}")
  set(text "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${indent}${line} ${word}" length)
    if(NOT line STREQUAL "" AND length GREATER 76)
      string(APPEND text "${indent}${line}\n")
      set(line "${word}")
    elseif(NOT line STREQUAL "")
      string(APPEND line " ${word}")
    else()
      set(line "${word}")
    endif()
  endforeach()
  string(APPEND text "${indent}${line}\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(titles "")
set(in_table FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\| title \\| the window shows \\| meaning \\|$")
    set(in_table TRUE)
  elseif(in_table AND NOT line MATCHES "^\\|")
    break()
  elseif(in_table AND line MATCHES "^\\| ([^|]+) \\| ([^|]+) \\| ([^|]+) \\|$")
    set(title "${CMAKE_MATCH_1}")
    set(meaning "${CMAKE_MATCH_3}")
    # Markdown to plain text: code in double quotes, no bold.
    string(REPLACE "`" "\"" title "${title}")
    string(REPLACE "`" "\"" meaning "${meaning}")
    string(REPLACE "**" "" meaning "${meaning}")
    # A title stays on one line, as the window shows it.
    wrap("${meaning}" "        " meaning)
    string(APPEND titles "    ${title}\n${meaning}")
  endif()
endforeach()
if(NOT titles)
  message(FATAL_ERROR "${README} has no table of titles")
endif()
string(REGEX REPLACE "\n$" "" titles "${titles}")

file(READ "${TEMPLATE}" text)
string(REPLACE "@TITLES@" "${titles}" text "${text}")
string(REPLACE "${semicolon}" ";" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
