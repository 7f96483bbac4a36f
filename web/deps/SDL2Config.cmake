# SDL2 of the web build's prefix (emscripten's own file would ask for its SDL port).
get_filename_component(_tw_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "${_tw_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_tw_prefix}/include/SDL2")
endif()
set(SDL2_INCLUDE_DIRS "${_tw_prefix}/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2)
set(SDL2_FOUND TRUE)
