# Every level in one run (--autoplay all), from a fresh data folder. Levels another issue is
# still laying out may be listed here to leave them out until they land; with the list empty
# (as now: all eighteen have their plans) the run is `--autoplay all` itself.
set(TW_AUTOPLAY_NOT_YET "")
add_test(NAME e2e.autoplay_all
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/autoplay_all.sh $<TARGET_FILE:trackworks> "${TW_AUTOPLAY_NOT_YET}")
set_tests_properties(e2e.autoplay_all PROPERTIES TIMEOUT 600)
