# Manual pages of the installed programs, written at build time by help2man from the programs'
# own --help and --version, so that a page never says something else than the program does.
#
# The sanitizer and fuzz builds write none: they are never installed, and running their
# programs in the build would fail it on the allocations Qt keeps for the life of a process.
if(QUILL_SANITIZE OR QUILL_FUZZ)
  set(quill_man_pages_default OFF)
else()
  set(quill_man_pages_default ON)
endif()
option(QUILL_MAN_PAGES "Write the programs' manual pages with help2man" ${quill_man_pages_default})
if(QUILL_MAN_PAGES)
  find_program(QUILL_HELP2MAN help2man)
  if(NOT QUILL_HELP2MAN)
    message(FATAL_ERROR "The manual pages need help2man (apt-get install help2man); configure"
                        " with -DQUILL_MAN_PAGES=OFF to build without them.")
  endif()
endif()

# Every page refers to the others under SEE ALSO.
set(QUILL_MAN_PAGE_PROGRAMS quill quill-designer quill-demo)

# quill_add_man_page(TARGET DESCRIPTION [COMMANDS])
# Writes man/TARGET.1 for the program TARGET and installs it with the programs. DESCRIPTION
# is the page's one-line summary. COMMANDS: the program has commands (`quill render ...`), listed
# under "Commands:" in its --help, each with a help of its own (`quill help render`); the page
# gets a section with every command's help and the synopsis that the program prints when called
# without arguments.
function(quill_add_man_page target description)
  if(NOT QUILL_MAN_PAGES)
    return()
  endif()
  cmake_parse_arguments(ARG "COMMANDS" "" "" ${ARGN})
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
            -DDESCRIPTION=${description} -DCOMMANDS=${ARG_COMMANDS}
            "-DSEE_ALSO=${QUILL_MAN_PAGE_PROGRAMS}" -DHELP2MAN=${QUILL_HELP2MAN}
            -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteManPage.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/WriteManPage.cmake
    COMMENT "Writing the manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
