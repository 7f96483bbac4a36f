# Bad folders and bad files given to the real binary: a message and a plain exit code each.
# (Named pipes, /dev/zero and file modes are the desktop's; node's file system has none.)
if(NOT EMSCRIPTEN)
  add_test(NAME e2e.bad_folders_and_files
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/bad_input.sh $<TARGET_FILE:trackworks> ${CMAKE_SOURCE_DIR}/content)
  set_tests_properties(e2e.bad_folders_and_files PROPERTIES TIMEOUT 600)
endif()
