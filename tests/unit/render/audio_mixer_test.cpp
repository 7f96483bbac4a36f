/*
 * Builds small clips with known sample values, pulls mixed frames from a mixer and compares them
 * with sums worked out by hand. The library tests load WAV files from disk, and the bridge tests
 * go one step further back: a scene's audio sources are synced into the mixer, then heard through
 * the same pull. Pulling moves playback forward, so the order and size of the pulls decide which
 * frame each check sees.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio_bridge.h"
#include "audio_mixer.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "test_world.h"

using namespace tw::render;

namespace {

// Every sample has the same value, so an output frame shows which voices are sounding whatever
// their position. At the default rate of 1000, 100 frames last 0.1 s.
ClipHandle constantClip(std::int16_t value, int frames, int rate = 1000, const char* name = "tone") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<size_t>(frames), value);
    return clip;
}

std::vector<std::int16_t> pull(Mixer& mixer, int frames) {
    // The buffer starts at 12345 rather than 0, so a mix that leaves frames unwritten can't pass
    // for silence.
    std::vector<std::int16_t> out(static_cast<size_t>(frames), 12345);
    mixer.mix(out.data(), frames);
    return out;
}

}  // namespace

// The mixer runs at the clip's rate here, so one output frame is one clip frame.
TEST(Mixer, VoicesSumScaleByVolumeAndSaturate) {
    Mixer mixer(1000);
    mixer.play(constantClip(1000, 100), 1.0f);
    VoiceId quiet = mixer.play(constantClip(2000, 100), 0.5f);
    // 1000 × 1.0 + 2000 × 0.5 = 2000.
    EXPECT_EQ(pull(mixer, 10)[5], 2000);
    mixer.setVolume(quiet, 0.0f);
    EXPECT_EQ(pull(mixer, 10)[5], 1000);
    // Only 20 of the 100 frames have been pulled, so the first voice is still sounding and the sum
    // is 1000 + 0 + 32000 = 33000, above the 16-bit maximum.
    mixer.play(constantClip(32000, 100), 1.0f);
    EXPECT_EQ(pull(mixer, 10)[5], 32767);  // clipped, not wrapped round to negative
}

TEST(Mixer, OneShotsEndLoopsWrapAndStopEnds) {
    Mixer mixer(1000);
    VoiceId once = mixer.play(constantClip(500, 30), 1.0f, false);
    VoiceId loop = mixer.play(constantClip(100, 30), 1.0f, true);
    auto out = pull(mixer, 50);
    // Frame 29 is the last of the one-shot's 30 frames, so both voices still add up: 500 + 100.
    // The 50 frames pulled take the loop past its own end as well.
    EXPECT_EQ(out[29], 600);
    EXPECT_EQ(out[30], 100);  // the one-shot has ended, the loop goes on
    EXPECT_EQ(out[49], 100);
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(loop));
    mixer.stop(loop);
    // No frames are pulled after the stop, so a stopped voice must count as ended at once and not
    // at the next mix.
    EXPECT_FALSE(mixer.isPlaying(loop));
    EXPECT_EQ(pull(mixer, 5)[0], 0);
}

TEST(Mixer, PauseSilencesEverythingAndResumesWhereItWas) {
    Mixer mixer(1000);
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 1000;
    // A ramp instead of a constant: each sample is ten times its frame number, so the output tells
    // where playback stands.
    for (int i = 0; i < 100; ++i) clip->samples.push_back(static_cast<std::int16_t>(i * 10));
    VoiceId id = mixer.play(clip);
    pull(mixer, 20);
    mixer.setPaused(true);
    auto silent = pull(mixer, 40);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.setPaused(false);
    EXPECT_EQ(pull(mixer, 1)[0], 200);  // frame 20, not 60
}

TEST(Mixer, ClipsAtAnotherRateKeepTheirLength) {
    Mixer mixer(44100);
    // 22050 clip frames must fill 44100 output frames. After 44000 the clip has 100 output frames
    // left, and the next 200 run past its end. If the mixer took one clip frame for each output
    // frame, the voice would be over at 22050 and the first check would fail.
    VoiceId id = mixer.play(constantClip(300, 22050, 22050));  // one second at half the rate
    pull(mixer, 44000);
    EXPECT_TRUE(mixer.isPlaying(id));
    pull(mixer, 200);
    EXPECT_FALSE(mixer.isPlaying(id));
}

TEST(Mixer, TooManyVoicesDropTheOldestOneShotNotALoop) {
    Mixer mixer(1000);
    // The loop is started first, which makes it the oldest voice of all: dropping purely by age
    // would remove it and not the first one-shot.
    VoiceId engine = mixer.play(constantClip(1, 10), 1.0f, true);
    VoiceId first = mixer.play(constantClip(1, 10));
    // Counting starts at 2 because the engine and the first one-shot already hold two places.
    // Nothing is pulled in this test, so no voice can end by itself and free one.
    for (size_t i = 2; i < Mixer::kMaxVoices; ++i) mixer.play(constantClip(1, 10));
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
    VoiceId newest = mixer.play(constantClip(1, 10));
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.isPlaying(engine));
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_TRUE(mixer.isPlaying(newest));
    // An id of 0 means that no voice was started.
    EXPECT_EQ(mixer.play(nullptr), 0u);
    EXPECT_EQ(mixer.play(std::make_shared<AudioClip>()), 0u);  // empty clip: nothing to play
}

TEST(ClipLibrary, LoadsWavFilesByNameAndReportsBrokenOnes) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tw_clips_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run may have left: a failed ASSERT returns before the clean-up at the
    // end, and stale files would upset the counts below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // 8-bit stereo at 8 kHz: converted to 16-bit mono on load.
        std::ofstream f(dir / "clack.wav", std::ios::binary);
        const unsigned char header[] = {'R', 'I', 'F', 'F', 44, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                        ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x40, 0x1f, 0,   0,   0x80, 0x3e,
                                        0,   0,   2,   0,   8,  0, 'd', 'a', 't', 'a',  8,    0,   0,   0};
        f.write(reinterpret_cast<const char*>(header), sizeof header);
        // Eight bytes of stereo are four frames. 8-bit WAV samples are unsigned with silence at
        // 128, so the pair 255, 255 lands near the 16-bit top and 0, 0 near the bottom.
        const unsigned char data[] = {255, 255, 128, 128, 0, 0, 128, 128};
        f.write(reinterpret_cast<const char*>(data), sizeof data);
        std::ofstream(dir / "broken.wav") << "not a wave file";
        std::ofstream(dir / "notes.txt") << "ignored";
    }
    // The streams were closed at the end of the block above, so the library reads complete files.
    ClipLibrary library;
    std::vector<std::string> problems;
    // The result counts loaded clips only. The broken file goes to the problems list, and the text
    // file shows up in neither.
    EXPECT_EQ(library.loadFolder(dir.string(), &problems), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("broken.wav"), std::string::npos);
    ClipHandle clip = library.find("clack");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 8000);
    ASSERT_EQ(clip->samples.size(), 4u);
    EXPECT_GT(clip->samples[0], 30000);
    EXPECT_LT(clip->samples[2], -30000);
    EXPECT_FALSE(library.find("broken"));
    std::filesystem::remove_all(dir);
}

#ifdef TRACKWORKS_TEST_CONTENT_DIR
TEST(ClipLibrary, TheGameShipsEveryClipItPlays) {
    ClipLibrary library;
    library.loadFolder(std::string(TRACKWORKS_TEST_CONTENT_DIR) + "/sounds");
    for (const char* name : {"horn", "train", "train_horn", "beep", "drill", "blast", "engine", "announcement",
                             "announcement_end", "click", "win"}) {
        ClipHandle clip = library.find(name);
        // Stops at the first missing clip and prints its name, since the clip is dereferenced on
        // the next line.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->seconds(), 0.05) << name;
    }
}
#endif

// The player's volumes: music sources at the music volume, the rest at the sound volume,
// both on top of each source's own volume, and a change heard at once.
TEST(AudioBridge, MusicAndSoundFollowTheirOwnVolumes) {
    ClipLibrary library;
    // The clips go in under the names that the sources below ask for. At 2000 the tune is twice as
    // loud as the tone, which the music source's own volume of 0.5 evens out.
    library.add(constantClip(1000, 1000, 1000, "tone"));
    library.add(constantClip(2000, 1000, 1000, "tune"));
    Mixer mixer(1000);
    AudioBridge bridge(mixer, library);
    TestWorld world{[](Scene& s) {
        AudioSource& sound = s.createObject("Horn").addComponent<AudioSource>();
        sound.clip = "tone";
        sound.loop = true;
        AudioSource& music = s.createObject("Music").addComponent<AudioSource>();
        music.clip = "tune";
        music.loop = true;
        music.music = true;
        music.volume = 0.5f;
    }};
    struct Case {
        float sound, music;
        int heard;
    };
    // Expected value: 1000 × sound + 2000 × 0.5 × music. For {0.5, 1.0} that is 500 + 1000 = 1500.
    const Case cases[] = {
        {1.0f, 1.0f, 2000}, {0.5f, 1.0f, 1500}, {1.0f, 0.0f, 1000}, {0.0f, 0.5f, 500}, {0.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << " music " << c.music);
        // One bridge and one mixer serve all the cases, so a volume change has to reach sources
        // that earlier syncs already handled. A second voice started for the same source would
        // push the sum too high.
        bridge.sync(world.engine.activeScene(),
                    AudioSettings{.paused = false, .soundVolume = c.sound, .musicVolume = c.music});
        EXPECT_EQ(pull(mixer, 4)[2], c.heard);
    }
}

// The bridge keeps the scene's sources from frame to frame: one created while playing, or
// on an object switched on, must be heard at the next sync, and one destroyed fall silent.
TEST(AudioBridge, SourcesAddedOrSwitchedOnInPlayAreHeardAtTheNextSync) {
    ClipLibrary library;
    library.add(constantClip(1000, 1000, 1000, "tone"));
    Mixer mixer(1000);
    AudioBridge bridge(mixer, library);
    // Filled in by the world's setup function, which captures it by reference, so that the test
    // can switch the object on later.
    Object* hidden = nullptr;
    TestWorld world{[&](Scene& s) {
        hidden = &s.createObject("Siren");
        AudioSource& siren = hidden->addComponent<AudioSource>();
        siren.clip = "tone";
        siren.loop = true;
        hidden->setActive(false);
    }};
    Scene& scene = *world.engine.activeScene();
    bridge.sync(&scene, false);
    EXPECT_EQ(pull(mixer, 4)[2], 0);
    AudioSource& horn = scene.createObject("Horn").addComponent<AudioSource>();
    horn.clip = "tone";
    horn.loop = true;
    bridge.sync(&scene, false);
    EXPECT_EQ(pull(mixer, 4)[2], 1000);
    hidden->setActive(true);
    bridge.sync(&scene, false);
    // Siren and horn together: 1000 + 1000.
    EXPECT_EQ(pull(mixer, 4)[2], 2000);
    horn.object().destroy();
    // A frame runs between the destruction and the sync, after which only the siren's 1000 is
    // left. The horn reference must not be used from here on.
    world.frames(1);
    bridge.sync(&scene, false);
    EXPECT_EQ(pull(mixer, 4)[2], 1000);
}
