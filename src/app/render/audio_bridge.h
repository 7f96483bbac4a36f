// audio_bridge.h — keeps the mixer's voices in step with the scene's audio sources, once a frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio_mixer.h"
#include "platform/core/ref.h"
#include "platform/services/services.h"

class AudioSource;
class Scene;
class Log;

namespace tw::render {

class AudioBridge {
public:
    AudioBridge(Mixer& mixer, const ClipLibrary& clips, Log* log = nullptr) : mixer_(mixer), clips_(clips), log_(log) {}

    // Starts, restarts, updates and stops voices to match the sources; `paused` is the
    // global audio pause. Sources that vanished (destroyed, scene unloaded) fall silent.
    void sync(Scene* scene, bool paused) { sync(scene, AudioSettings{.paused = paused}); }
    // The same with the player's volumes: a music source at the music volume, the rest at the sound volume.
    void sync(Scene* scene, const AudioSettings& settings);
    void stopAll();
    size_t tracked() const { return tracks_.size(); }

private:
    struct Track {
        Ref<AudioSource> source;
        VoiceId voice = 0;
        int plays = 0;  // the source's play count the voice was started for
    };
    Mixer& mixer_;
    const ClipLibrary& clips_;
    Log* log_;
    std::map<const AudioSource*, Track> tracks_;
    std::map<std::string, bool> warnedMissing_;
    // The scene's sources, found again only when its structure changes (not by a walk over
    // every object each frame).
    std::vector<AudioSource*> sources_;
    const Scene* sourcesOf_ = nullptr;
    unsigned long sourcesSerial_ = 0, sourcesEpoch_ = 0;
};

}  // namespace tw::render
