/*
 * Feeds short scenario scripts to the runner and compares the whole failure text, so both the
 * wording and the reported line number are pinned. Each script gets a newly booted game at the
 * menu, and the runner advances it through a hook that plays one frame of 1/60 s. The cases centre
 * on input that a loose number parser would let through, such as nan, fractions, overflow and odd
 * blank characters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario_hooks.h"
#include "app/scenario_runner.h"
#include "game_fixture.h"

namespace {

// Runs `script` on the real game at the menu; returns "" when it passed, else the failure.
std::string runScript(const std::string& script) {
    // Declared before the runner because the frame hook holds a reference to it; locals are
    // destroyed in reverse order, so the game outlives the runner.
    GameFixture game;
    if (!game.boot(1)) return "the menu did not load";
    ScenarioRunner runner(game.engine,
                          scenarioHooks(game.engine, [&game]() { return game.engine.frame(1.0f / 60.0f); }));
    std::istringstream in(script);
    std::string failure;
    // The returned text alone tells pass from failure, so a run that failed with an empty message
    // would look like a pass.
    return runner.run(in, failure) ? "" : failure;
}

}  // namespace

TEST(ScenarioRunner, BadNumbersAndBlankCharactersAreClearFailures) {
    struct Case {
        std::string script;
        std::string failure;  // "" = passes
    };
    // Lines count from 1, and a script without commands reports the last line read: 0 for an empty
    // script, 2 for a comment and a blank line. The 32-bit limits are tested at the edge:
    // 2147483648 is one too many, while -2147483648 is the lowest value and must read back
    // unchanged. Where two things are wrong, the case fixes which is reported: a missing slider
    // comes before its bad number.
    const Case cases[] = {
        // Form feed and vertical tab are blank to the line skip as to the tokenizer.
        {"\f\n\v\n \t\r\nexpect scene MainMenu\n", ""},
        {"wait 0.5\n\fexpect\vscene MainMenu\f\n", ""},
        {"wait 1e300\n", "FAIL line 1: wait wants seconds from 0 to 1000000"},
        {"wait nan\n", "FAIL line 1: wait wants seconds from 0 to 1000000"},
        {"wait -1\n", "FAIL line 1: wait wants seconds from 0 to 1000000"},
        {"frames 1e300\n", "FAIL line 1: frames wants a whole count from 0 to 60000000"},
        {"frames 2.5\n", "FAIL line 1: frames wants a whole count from 0 to 60000000"},
        {"set-pref Level_No 3.7\n", "FAIL line 1: set-pref wants a 32-bit whole number, not 3.7"},
        {"set-pref Level_No 1e300\n", "FAIL line 1: set-pref wants a 32-bit whole number, not 1e300"},
        {"set-pref Level_No 2147483648\n", "FAIL line 1: set-pref wants a 32-bit whole number, not 2147483648"},
        {"set-pref Level_No -2147483648\nexpect pref Level_No -2147483648\n", ""},
        {"set-pref \xff\xfe 1\n", "FAIL line 1: set-pref: the key is not UTF-8 text"},
        {"expect timescale nan\n", "FAIL line 1: expect timescale wants a finite number"},
        {"expect timescale inf\n", "FAIL line 1: expect timescale wants a finite number"},
        {"expect timescale 0\n", "FAIL line 1: time scale is 1"},
        {"expect pref LevelUnlocked1 nan\n", "FAIL line 1: expect pref wants a 32-bit whole number"},
        {"expect pref LevelUnlocked1 1.9\n", "FAIL line 1: expect pref wants a 32-bit whole number"},
        {"expect slider Nothing nan\n", "FAIL line 1: no slider Nothing"},
        {"expect ads \"banner-top-left-show\" 1e300\n", "FAIL line 1: expect ads wants a whole count"},
        {"expect log \"x\" nan\n", "FAIL line 1: expect log wants a whole count"},
        {"expect audio-paused maybe\n", "FAIL line 1: expect audio-paused wants true or false"},
        {"expect interactable Play yes\n", "FAIL line 1: expect interactable wants true or false"},
        {"invoke Menu.Level_selection\n", "FAIL line 1: no object "},
        // Nothing to run is never a pass.
        {"", "FAIL line 0: the scenario has no commands"},
        {"# only a comment\n\n", "FAIL line 2: the scenario has no commands"},
    };
    for (const Case& c : cases) {
        // Names the script in a failure's output, since the cases share one assertion; EXPECT lets
        // the remaining cases run after a mismatch.
        SCOPED_TRACE(c.script);
        EXPECT_EQ(runScript(c.script), c.failure);
    }
}
