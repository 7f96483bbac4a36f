# The monkey player over every laid-out level (found in the gameplay scene, so levels laid
# out later join by themselves): a few seeds, a few game minutes each; fails on a crash, a
# sanitizer report, a hang or progress that goes backwards. `scripts/soak` is the long run.
# Each level runs in a process of its own, which node (the web build's tests) cannot start.
if(EMSCRIPTEN)
  return()
endif()
foreach(seed 1 2 3)
  add_test(NAME e2e.monkey_seed_${seed}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/monkey_soak.sh $<TARGET_FILE:trackworks> ${seed} 3)
  set_tests_properties(e2e.monkey_seed_${seed} PROPERTIES TIMEOUT 1500 LABELS soak)
endforeach()
# What the monkey wrote down plays the same run again.
add_test(NAME e2e.monkey_replays_its_scenario
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/monkey_replay.sh $<TARGET_FILE:trackworks>)
set_tests_properties(e2e.monkey_replays_its_scenario PROPERTIES TIMEOUT 300)
