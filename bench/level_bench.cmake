# One frame of a real level against stepping its Bullet world alone. Included from bench/CMakeLists.txt.
if(TARGET benchmark::benchmark)
  add_executable(level_bench ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
  target_compile_options(level_bench PRIVATE ${TW_WARNINGS})
  target_link_libraries(level_bench PRIVATE trackworks_app trackworks_game benchmark::benchmark)
  target_compile_definitions(level_bench PRIVATE TRACKWORKS_BENCH_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
endif()
