# quorio_layer(NAME FOLDERS folder... [USES layer...])
#
# Makes the static library quorio_NAME of all sources below the folders. A layer links only the layers that it uses,
# and its test program links only the layer, so a call in the wrong direction fails to link.
function(quorio_layer name)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;USES" ${ARGN})
  quorio_sources(sources ${LAYER_FOLDERS})
  list(TRANSFORM LAYER_USES PREPEND quorio_)
  if(sources)
    add_library(quorio_${name} STATIC ${sources})
    target_include_directories(quorio_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(quorio_${name} PUBLIC ${LAYER_USES})
  else()
    add_library(quorio_${name} INTERFACE)
    target_link_libraries(quorio_${name} INTERFACE ${LAYER_USES})
  endif()
  set_target_properties(quorio_${name} PROPERTIES QUORIO_FOLDERS "${LAYER_FOLDERS}")
  set_property(GLOBAL APPEND PROPERTY QUORIO_LAYERS ${name})
endfunction()

# Sets RESULT to the C++ sources below the given folders of the current source folder.
function(quorio_sources result)
  list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${result} ${sources} PARENT_SCOPE)
endfunction()
