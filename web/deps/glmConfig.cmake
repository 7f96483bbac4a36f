# glm (header-only) copied into the web build's prefix.
get_filename_component(_tw_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_tw_prefix}/include")
endif()
set(glm_FOUND TRUE)
