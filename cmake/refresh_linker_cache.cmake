# Run by `cmake --install`. A library put by hand into the folders that the dynamic linker searches is found only once
# the linker's cache knows it, so a root install there refreshes the cache, as Debian does for /usr/local. Installs
# into any other prefix, into a staging DESTDIR, or by another user leave the cache alone: the host then names the
# folder itself (LD_LIBRARY_PATH or an rpath).
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    return()
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
find_program(ldconfig ldconfig PATHS /sbin /usr/sbin)
if(user STREQUAL "0" AND ldconfig)
    message(STATUS "Refreshing the dynamic linker's cache: ${ldconfig}")
    execute_process(COMMAND ${ldconfig} RESULT_VARIABLE failed)
    if(failed)
        message(WARNING "${ldconfig} failed; run it before starting a program that uses the library")
    endif()
endif()
