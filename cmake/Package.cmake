# What `cmake --install` adds for application developers besides the library and its headers
# (report/CMakeLists.txt): the CMake package QuillReports and a pkg-config file. The Debian
# packages are made from the same installed files by debian/ (`./quill package`).
include(CMakePackageConfigHelpers)

set(quill_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QuillReports)
install(EXPORT QuillReportsTargets NAMESPACE QuillReports:: DESTINATION ${quill_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuillReportsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QuillReportsConfig.cmake
  INSTALL_DESTINATION ${quill_cmake_dir})
# Any 0.x release satisfies a request for an older 0.x: the source API is kept within a major
# version (the binary interface is not; see the SONAME in report/CMakeLists.txt).
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuillReportsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuillReportsConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/QuillReportsConfigVersion.cmake
        DESTINATION ${quill_cmake_dir})

# The pkg-config file finds its prefix from its own folder, so the package can be moved.
file(RELATIVE_PATH QUILL_PC_PREFIX_FROM_PCDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QUILL_PC_PREFIX_FROM_PCDIR "${QUILL_PC_PREFIX_FROM_PCDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/QuillReports.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/QuillReports.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuillReports.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
