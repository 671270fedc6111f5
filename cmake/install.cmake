# What `cmake --install` delivers: the library, its two headers, a pkg-config file and a CMake package.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS quorio EXPORT quorio INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/quorio TYPE INCLUDE)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/quorio)
install(EXPORT quorio NAMESPACE quorio:: FILE quorio-config.cmake DESTINATION ${package_folder})
write_basic_package_version_file(quorio-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quorio-config-version.cmake DESTINATION ${package_folder})

# Relative to the file itself, so that it holds for whatever prefix is given when installing.
file(RELATIVE_PATH headers_from_library ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/quorio.pc.in quorio.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorio.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Last, once the library is in place.
install(SCRIPT cmake/refresh_linker_cache.cmake)
