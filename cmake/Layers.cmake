# One static library a layer. Each sees, as include roots, its own folders
# and those of the layers it links, nothing else: every library has a root
# of its own in the build folder holding one link a folder, so an include
# that points at a layer it does not stand on is not found, and the build,
# not only tools/check-layers, keeps the layers.
#
#   cassadex_layer(<target> FOLDERS <folder under src>... [LINKS <target>...])

function(cassadex_layer target)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  set(sources)
  foreach(folder ${LAYER_FOLDERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
endfunction()
