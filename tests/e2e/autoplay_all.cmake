# Every level in one run (--autoplay all), from a fresh data folder. The levels another issue is
# still laying out are listed here and left out until they land; when the list is empty the run
# is `--autoplay all` itself. Left out now: 11 (its autopilot plan, issue 7).
set(TW_AUTOPLAY_NOT_YET "11")
add_test(NAME e2e.autoplay_all
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/autoplay_all.sh $<TARGET_FILE:trackworks> "${TW_AUTOPLAY_NOT_YET}")
set_tests_properties(e2e.autoplay_all PROPERTIES TIMEOUT 600)
