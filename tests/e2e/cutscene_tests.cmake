# The opening cutscene of level 1, played to its end in a window (no Skip).
if(TARGET trackworks_render)
  find_program(TW_XVFB_RUN xvfb-run)
  find_package(Python3 COMPONENTS Interpreter)
  if(TW_XVFB_RUN AND Python3_FOUND)
    add_test(NAME e2e.window_opening_cutscene
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content
                     ${CMAKE_CURRENT_LIST_DIR}/opening_cutscene.txt ${CMAKE_CURRENT_LIST_DIR}/window_cutscene_check.py
                     640x360)
    set_tests_properties(e2e.window_opening_cutscene PROPERTIES TIMEOUT 300 LABELS window
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
