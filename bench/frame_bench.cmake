# A frame's cost against how many inactive objects the scene holds. Included from bench/CMakeLists.txt.
if(TARGET benchmark::benchmark)
  add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
  target_compile_options(frame_bench PRIVATE ${TW_WARNINGS})
  target_link_libraries(frame_bench PRIVATE trackworks_app trackworks_game benchmark::benchmark)
  target_compile_definitions(frame_bench PRIVATE TRACKWORKS_BENCH_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
endif()
