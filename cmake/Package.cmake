# What `cmake --install` adds for application developers besides the library and its headers
# (report/CMakeLists.txt): the CMake package QuillReports, a pkg-config file, and the Debian
# package that `cpack -G DEB` builds from the same install.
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

# The Debian package: one package with the library, headers, CMake and pkg-config files and
# the programs. Library dependencies come from dpkg-shlibdeps; the SQL drivers and the SVG
# module are loaded as plug-ins at run time, so they are named here. Building applications
# against the package needs Qt's development files (find_package(Qt6) in the CMake package).
set(CPACK_PACKAGE_NAME quill-reports)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "banded report writer for Qt applications")
set(CPACK_PACKAGE_DESCRIPTION
  "Quill Reports lets Qt applications design, preview, print and export banded reports over\
 SQLite and PostgreSQL data. This package holds the shared library Report with its headers,\
 CMake and pkg-config files, the quill command-line tool, the report designer and the Demo\
 program.")
set(CPACK_PACKAGE_CONTACT "Quill Reports developers <quill-reports@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information (RelWithDebInfo); the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-base-dev")
set(CPACK_GENERATOR DEB)
include(CPack)
