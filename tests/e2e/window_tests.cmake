# Window tests: the real game in a window under Xvfb with Mesa's software renderer.
if(TARGET trackworks_render)
  find_program(TW_XVFB_RUN xvfb-run)
  find_program(TW_XDOTOOL xdotool)
  find_package(Python3 COMPONENTS Interpreter)
  if(TW_XVFB_RUN AND Python3_FOUND)
    add_test(NAME e2e.window_screenshots
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
    # The GL driver and D-Bus keep a few allocations to process exit; leak checks stay on in
    # every other test.
    set_tests_properties(e2e.window_screenshots PROPERTIES TIMEOUT 300 LABELS window
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    if(TW_XDOTOOL)
      add_test(NAME e2e.window_real_input
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_input.py
                       $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
      set_tests_properties(e2e.window_real_input PROPERTIES TIMEOUT 300 LABELS window
                           ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
      add_test(NAME e2e.window_wide_phone
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_wide.py
                       $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
      set_tests_properties(e2e.window_wide_phone PROPERTIES TIMEOUT 300 LABELS window
                           ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
      add_test(NAME e2e.window_drive_level_3
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_drive.py
                       $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
      set_tests_properties(e2e.window_drive_level_3 PROPERTIES TIMEOUT 300 LABELS window
                           ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
      add_test(NAME e2e.window_loader_level_7
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_loader.py
                       $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
      set_tests_properties(e2e.window_loader_level_7 PROPERTIES TIMEOUT 300 LABELS window
                           ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
      add_test(NAME e2e.window_crane_level_14
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_crane.py
                       $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
      set_tests_properties(e2e.window_crane_level_14 PROPERTIES TIMEOUT 300 LABELS window
                           ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endif()
