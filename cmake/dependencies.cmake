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
    message(FATAL_ERROR "OpenJPEG ${CODEC_LIBRARIES_libopenjp2_VERSION} is not among the versions checked "
                        "(${QUORIO_OPENJPEG_CHECKED}): see docs/dependencies.md")
endif()
pkg_check_modules(PLATFORM_LIBRARIES REQUIRED IMPORTED_TARGET
                  cairo fontconfig freetype2 sane-backends pugixml libcrypto)
