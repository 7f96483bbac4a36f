# Loading the gameplay scene, warm and cold. Included from bench/CMakeLists.txt.
if(TARGET benchmark::benchmark)
  add_executable(load_bench ${CMAKE_CURRENT_LIST_DIR}/load_bench.cpp)
  target_compile_options(load_bench PRIVATE ${TW_WARNINGS})
  target_link_libraries(load_bench PRIVATE trackworks_app trackworks_game benchmark::benchmark)
  target_compile_definitions(load_bench PRIVATE TRACKWORKS_BENCH_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
endif()
