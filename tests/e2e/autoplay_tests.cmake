# The autopilot plays levels from the menu to the win, on a fresh data folder.
# Every level that has an autopilot plan, and one hand-over by "Next".
file(GLOB TW_AUTOPLAY_PLANS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/autopilot/level_*.json)
set(TW_AUTOPLAY_LEVELS)
foreach(plan ${TW_AUTOPLAY_PLANS})
  string(REGEX REPLACE ".*/level_([0-9]+)\\.json$" "\\1" level "${plan}")
  list(APPEND TW_AUTOPLAY_LEVELS ${level})
endforeach()
foreach(levels ${TW_AUTOPLAY_LEVELS} "1,2")
  string(REPLACE "," "_then_" name "${levels}")
  add_test(NAME e2e.autoplay_level_${name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/autoplay_level.sh $<TARGET_FILE:trackworks> ${levels})
  set_tests_properties(e2e.autoplay_level_${name} PROPERTIES TIMEOUT 300)
endforeach()
