# The manual page documents exactly the commands and options of
# `zelcalc --help`: each one the help lists has its entry in the page, and the
# page has an entry for none that the help does not list. When man is installed the page must also
# format without a warning (as `man zelcalc` shows it).
#   cmake -DZELCALC=<build>/app/zelcalc -DMANPAGE=app/zelcalc.1 -P manpage_options.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${ZELCALC}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zelcalc --help failed: ${rc}")
endif()
file(READ "${MANPAGE}" page)

# Commands, of one word or more: "  plan        both weekly dosing plans" or
# "  tank show NAME      the tank's ..." in the help (the name's words, then
# two blanks or its arguments); ".TP" then ".B plan", ".BI "tank show " NAME"
# or ".BR export ..." in the page.
# (A "[" would join list items: "export [FILE|-]" is read as "export <FILE|-]".)
string(REPLACE "[" "<" commands_help "${help}")
string(REGEX MATCHALL "\n  [a-z]+( [a-z]+)*(  | [^a-z ])" help_commands "${commands_help}")
list(TRANSFORM help_commands REPLACE "\n  ([a-z]+( [a-z]+)*).*" "\\1")
string(REGEX MATCHALL "\n\\.TP\n\\.B[IR]? \"?[a-z]+( [a-z]+)*[ \"\n]" page_commands "${page}")
list(TRANSFORM page_commands REPLACE "\n\\.TP\n\\.B[IR]? \"?([a-z]+( [a-z]+)*).*" "\\1")
# Options: an indented line that starts with one in the help ("    --volume T
# ..."); a ".TP" then ".B", ".BI" or ".BR" with it in the page
# (".BI \-\-volume " T"").
# Options named in the prose of either do not count.
string(REGEX MATCHALL "\n +--[a-z0-9][a-z0-9-]*" help_options "${help}")
list(TRANSFORM help_options REPLACE "^\n +" "")
string(REPLACE "\\-" "-" plain "${page}")
string(REGEX MATCHALL "\n\\.TP[ 0-9]*\n\\.B[IR]? --[a-z0-9][a-z0-9-]*" page_options "${plain}")
list(TRANSFORM page_options REPLACE "^.* " "")

set(problems "")
foreach(kind commands options)
  foreach(list help page)
    list(REMOVE_DUPLICATES ${list}_${kind})
  endforeach()
  set(missing ${help_${kind}})
  list(REMOVE_ITEM missing ${page_${kind}})
  set(extra ${page_${kind}})
  list(REMOVE_ITEM extra ${help_${kind}})
  if(missing)
    string(APPEND problems "\n  ${kind} in --help but not in the page: ${missing}")
  endif()
  if(extra)
    string(APPEND problems "\n  ${kind} in the page but not in --help: ${extra}")
  endif()
endforeach()
if(NOT help_commands OR NOT help_options)
  string(APPEND problems "\n  no commands or no options found in --help")
endif()
if(problems)
  message(FATAL_ERROR "${MANPAGE} and zelcalc --help differ:${problems}")
endif()

find_program(MAN man)
if(MAN)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
                          "${MAN}" --warnings -E UTF-8 -l -Tutf8 -Z "${MANPAGE}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR warnings)
    message(FATAL_ERROR "man ${MANPAGE}: ${rc}\n${warnings}")
  endif()
endif()
