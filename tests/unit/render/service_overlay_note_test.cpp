/*
 * Makes a real save fail on disk and checks that the overlay reports it briefly without getting in
 * the way of input. The overlay watches the prefs, picks up a failure in update(), and answers
 * noteShown() for whatever time it is given, so the test passes in seconds rather than waiting.
 */
#include <gtest/gtest.h>

#include "platform/services/ad_service.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "service_overlay.h"
#include "test_world.h"

using tw::render::ServiceOverlay;

TEST(SaveNote, AFailedSaveShowsAShortNoteForAFewSecondsAndTakesNoPointers) {
    TempDir dir;
    Log log;
    log.setEcho(false);
    Prefs prefs(log);
    prefs.open(dir.path / "progress.json");
    AdService ads;
    ServiceOverlay overlay(ads, nullptr);
    overlay.watchPrefs(&prefs);
    overlay.update(1.0);
    EXPECT_FALSE(overlay.noteShown(1.0));  // nothing went wrong yet

    std::filesystem::create_directories(dir.path / "progress.json.tmp");  // the next save cannot write
    prefs.setInt("Level_No", 3);
    ASSERT_FALSE(prefs.save());
    overlay.update(2.0);
    EXPECT_TRUE(overlay.noteShown(2.0));
    EXPECT_EQ(overlay.noteText(), "Progress could not be saved (open: Is a directory)");
    EXPECT_FALSE(overlay.modal());
    // Pressed half a second into the note, while it is still up.
    EXPECT_FALSE(overlay.pointerDown(0, {960, 980}, 2.5));
    EXPECT_TRUE(overlay.noteShown(2.0 + ServiceOverlay::kNoteSeconds - 0.1));
    // The end is exclusive: still up 0.1 s before the limit, gone exactly on it.
    EXPECT_FALSE(overlay.noteShown(2.0 + ServiceOverlay::kNoteSeconds));

    // A later failure shows it again.
    ASSERT_FALSE(prefs.save());
    // The directory still blocks the write and no save has succeeded in between, so a repeated
    // failure has to count as a new one.
    overlay.update(20.0);
    EXPECT_TRUE(overlay.noteShown(20.5));
}
