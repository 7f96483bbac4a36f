# The window's drawing cost (needs a display; xvfb-run gives one). Included from bench/CMakeLists.txt.
if(TARGET trackworks_render AND TARGET benchmark::benchmark)
  add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_compile_options(render_bench PRIVATE ${TW_WARNINGS})
  target_include_directories(render_bench PRIVATE ${CMAKE_SOURCE_DIR}/src/app/render)
  target_link_libraries(render_bench PRIVATE trackworks_app trackworks_game trackworks_render benchmark::benchmark)
endif()
