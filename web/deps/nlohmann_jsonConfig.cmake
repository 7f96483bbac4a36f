# nlohmann-json (header-only) copied into the web build's prefix.
get_filename_component(_tw_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_tw_prefix}/include")
endif()
set(nlohmann_json_FOUND TRUE)
