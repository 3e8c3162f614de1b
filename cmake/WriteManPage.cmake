# Writes one manual page with help2man (cmake -P; see ManPages.cmake for the variables).
cmake_minimum_required(VERSION 3.21)

# Text from a program's output, made safe to stand in roff no-fill lines.
function(roff_verbatim text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run_program out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}): ${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

get_filename_component(work "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${work}")
set(include_file "${work}/${NAME}.h2m")
# help2man runs the program with no display at all, as on a terminal of a machine without one:
# --help and --version must be answered without a window system.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
set(ENV{LC_ALL} C.UTF-8)

set(include_text "")
if(COMMANDS)
  # Called without arguments the program prints its synopsis on stderr and exits with 2.
  execute_process(COMMAND "${PROGRAM}" OUTPUT_QUIET ERROR_VARIABLE usage RESULT_VARIABLE status)
  if(NOT status EQUAL 2 OR NOT usage MATCHES "^usage: ")
    message(FATAL_ERROR "${PROGRAM} without arguments printed no synopsis: ${usage}")
  endif()
  string(REGEX REPLACE "(^|\n)(usage:|      ) " "\\1" usage "${usage}")
  roff_verbatim("${usage}" usage)
  string(APPEND include_text "[SYNOPSIS]\n.nf\n${usage}.fi\n\n[COMMANDS]\n")

  run_program(general "${PROGRAM}" --help)
  if(NOT general MATCHES "\nCommands:\n((  [^\n]*\n)+)")
    message(FATAL_ERROR "${PROGRAM} --help lists no commands:\n${general}")
  endif()
  string(REGEX MATCHALL "(^|\n)  [a-z]+" commands "${CMAKE_MATCH_1}")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    # The general help is the page's description already.
    if(command STREQUAL "help")
      continue()
    endif()
    # help2man lays the command's help out as it does a program's --help: options as tagged
    # paragraphs, with their hyphens escaped. Its description is that command's subsection.
    run_program(command_page "${HELP2MAN}" --no-info "--name=${NAME} ${command}"
                "--help-option=help ${command}" "${PROGRAM}")
    if(NOT command_page MATCHES "\n\\.SH DESCRIPTION\n(.*)")
      message(FATAL_ERROR "help2man wrote no description for '${NAME} help ${command}'")
    endif()
    string(REGEX REPLACE "\n\\.SH .*" "\n" body "${CMAKE_MATCH_1}")
    string(APPEND include_text ".SS ${command}\n${body}")
  endforeach()
endif()

list(REMOVE_ITEM SEE_ALSO "${NAME}")
if(SEE_ALSO)
  list(TRANSFORM SEE_ALSO PREPEND ".BR ")
  list(TRANSFORM SEE_ALSO APPEND " (1)")
  list(JOIN SEE_ALSO ",\n" see_also)
  string(REPLACE "-" "\\-" see_also "${see_also}")
  string(APPEND include_text "\n[SEE ALSO]\n${see_also}\n")
endif()
file(WRITE "${include_file}" "${include_text}")

run_program(ignored "${HELP2MAN}" --no-info --section=1 "--name=${DESCRIPTION}"
            "--include=${include_file}" "--output=${OUTPUT}" "${PROGRAM}")
