# The API reference: Doxygen over the public headers (`cmake --build build --target docs`,
# or `./quill docs`), written to build/docs/html.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  list(JOIN QUILL_PUBLIC_HEADERS " " QUILL_DOXYGEN_INPUT)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs
    COMMAND Doxygen::doxygen ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Writing the API reference to ${CMAKE_CURRENT_BINARY_DIR}/docs/html"
    VERBATIM)
endif()
