# Writes the COMMANDS section of the pvorvano-cli manual page as a help2man include file: the
# --help of every sub-command, nested ones too, in the order the tool lists them.
#
#   cmake -DCLI=<pvorvano-cli> -DOUTPUT=<file.h2m> -P ManCommands.cmake
#
# Text lines become filled paragraphs, headings ("Options:") bold; indented lines (the options
# and the lists of sub-commands) keep their columns.

cmake_minimum_required(VERSION 3.22)

if(NOT CLI OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DCLI=<pvorvano-cli> -DOUTPUT=<file.h2m> -P ManCommands.cmake")
endif()

# A text as a list of its lines. Semicolons and square brackets, which CMake's lists give a
# meaning, stand in for themselves as placeholders until roff_line puts them back.
function(lines_of text out)
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# roff text of one line: backslashes and minus signs escaped, a leading dot or quote protected.
function(roff_line line out)
  string(REPLACE "@SEMICOLON@" ";" line "${line}")
  string(REPLACE "@OPEN@" "[" line "${line}")
  string(REPLACE "@CLOSE@" "]" line "${line}")
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  if(line MATCHES "^[.']")
    set(line "\\&${line}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# The --help text of `pvorvano-cli <words> --help`.
function(help_text out)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status
                  ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The sub-commands a --help text lists under "Subcommands:".
function(subcommands_of text out)
  set(names)
  lines_of("${text}" lines)
  set(inList FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Subcommands:")
      set(inList TRUE)
    elseif(inList AND line MATCHES "^  ([a-z][a-z0-9-]*)")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(inList AND NOT line MATCHES "^ ")
      set(inList FALSE)
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The roff of one --help text.
function(section_of text out)
  lines_of("${text}" lines)
  set(roff "")
  set(mode "")  # "", text (filled) or columns (kept as printed)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      if(mode STREQUAL "columns")
        string(APPEND roff ".fi\n")
      endif()
      set(mode "")
      continue()
    endif()
    roff_line("${line}" escaped)
    if(line MATCHES "^[A-Z][A-Za-z ]*:$")
      set(escaped "\\fB${escaped}\\fR")
    endif()
    if(line MATCHES "^ ")
      if(NOT mode STREQUAL "columns")
        string(APPEND roff ".PP\n.nf\n")
        set(mode "columns")
      endif()
    elseif(NOT mode STREQUAL "text" OR line MATCHES "^Usage:")
      if(mode STREQUAL "columns")
        string(APPEND roff ".fi\n")
      endif()
      string(APPEND roff ".PP\n")
      set(mode "text")
    endif()
    string(APPEND roff "${escaped}\n")
  endforeach()
  if(mode STREQUAL "columns")
    string(APPEND roff ".fi\n")
  endif()
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# Appends the sections of `pvorvano-cli <words>` and of its sub-commands to the variable named
# `var`.
function(add_commands var)
  set(words ${ARGN})
  help_text(text ${words})
  set(sections "${${var}}")
  if(words)
    string(REPLACE ";" " " title "${words}")
    string(REPLACE "-" "\\-" title "${title}")
    section_of("${text}" body)
    string(APPEND sections ".SS \"pvorvano\\-cli ${title}\"\n${body}")
  endif()
  subcommands_of("${text}" subs)
  foreach(sub IN LISTS subs)
    add_commands(sections ${words} ${sub})
  endforeach()
  set(${var} "${sections}" PARENT_SCOPE)
endfunction()

set(man_text "[COMMANDS]\nEvery command with its arguments and options, as its own --help prints them.\n")
add_commands(man_text)
file(WRITE "${OUTPUT}.part" "${man_text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
