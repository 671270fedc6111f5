# Generates the archive of built-in data, which the assembler then includes in pdf/objects/builtin_data.cpp.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORIO_SHARE_FOLDER /usr/share CACHE PATH "The folder that holds aglfn, poppler, fonts and color")

set(generator ${PROJECT_SOURCE_DIR}/scripts/make_builtin_data.py)
set(archive ${CMAKE_CURRENT_BINARY_DIR}/builtin_data.bin)
add_custom_command(OUTPUT ${archive}
                   COMMAND Python3::Interpreter ${generator} ${QUORIO_SHARE_FOLDER} ${archive}
                   DEPENDS ${generator}
                   DEPFILE ${archive}.d
                   COMMENT "Packing the built-in data")
set_source_files_properties(pdf/objects/builtin_data.cpp PROPERTIES OBJECT_DEPENDS ${archive}
                                                                    COMPILE_DEFINITIONS QUORIO_ARCHIVE="${archive}")
