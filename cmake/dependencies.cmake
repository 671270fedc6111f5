# The libraries behind codecs/ and platform/. scripts/packages.txt names their Debian packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GIF REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)

pkg_check_modules(CODEC_LIBRARIES REQUIRED IMPORTED_TARGET zlib libjpeg libtiff-4 libopenjp2>=2.5 libpng lcms2)
pkg_check_modules(PLATFORM_LIBRARIES REQUIRED IMPORTED_TARGET
                  cairo fontconfig freetype2 sane-backends pugixml libcrypto)
