# The libraries behind codecs/ and platform/. scripts/packages.txt names their Debian packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GIF REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)

pkg_check_modules(CODEC_LIBRARIES REQUIRED IMPORTED_TARGET zlib libjpeg libtiff-4 libopenjp2>=2.5 libpng lcms2)

# The JPEG 2000 codec walks codestream headers as OpenJPEG does, to refuse what would stop the process inside it
# (codecs/jpeg2000.cpp). Another version may walk them otherwise, so only the versions that walk was checked against
# build; docs/dependencies.md says how to check one more and add it here.
set(QUORIO_OPENJPEG_CHECKED 2.5.0)
if(NOT CODEC_LIBRARIES_libopenjp2_VERSION IN_LIST QUORIO_OPENJPEG_CHECKED)
    list(JOIN QUORIO_OPENJPEG_CHECKED ", " checked)
    message(FATAL_ERROR "OpenJPEG ${CODEC_LIBRARIES_libopenjp2_VERSION} is found, but the JPEG 2000 header walk was "
                        "checked only against OpenJPEG ${checked}. An unchecked version could let a codestream "
                        "through that stops the process: check it as docs/dependencies.md says, then add it to "
                        "QUORIO_OPENJPEG_CHECKED in cmake/dependencies.cmake.")
endif()
pkg_check_modules(PLATFORM_LIBRARIES REQUIRED IMPORTED_TARGET
                  cairo fontconfig freetype2 sane-backends pugixml libcrypto)
