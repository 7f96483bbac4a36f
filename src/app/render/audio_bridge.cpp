/*
 * Matches mixer voices to the scene's audio sources by comparing play counts, not by receiving
 * events. A track pairs a source with its voice and the count that voice was started for. A sync
 * drops tracks of vanished sources, refreshes the cached source list if the scene changed, then
 * starts, ends or updates voices, and reports one-shots that ran out through finished().
 */
#include "audio_bridge.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/services/log.h"

namespace tw::render {

namespace {
// A music volume of 0.4 turns a source at 0.5 into 0.2. A NaN or infinite setting counts as full
// volume.
float volumeOf(const AudioSource& source, const AudioSettings& settings) {
    const float channel = source.music ? settings.musicVolume : settings.soundVolume;
    return source.volume * std::clamp(std::isfinite(channel) ? channel : 1.0f, 0.0f, 1.0f);
}
}  // namespace

void AudioBridge::sync(Scene* scene, const AudioSettings& settings) {
    mixer_.setPaused(settings.paused);
    // Voices of sources that are gone.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!it->second.source) {
            mixer_.stop(it->second.voice);
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
    if (!scene) return;
    if (scene != sourcesOf_ || scene->serial() != sourcesSerial_ || scene->structureEpoch() != sourcesEpoch_) {
        sources_ = scene->componentsOfType<AudioSource>(false);
        sourcesOf_ = scene;
        sourcesSerial_ = scene->serial();
        sourcesEpoch_ = scene->structureEpoch();
    }
    for (AudioSource* source : sources_) {
        auto it = tracks_.find(source);
        if (it == tracks_.end()) {
            if (!source->isPlaying()) continue;
            // Storing one play less than the source reports forces the start below: at plays() 3
            // the track holds 2, so the counts differ.
            it = tracks_.emplace(source, Track{Ref<AudioSource>(source), 0, source->plays() - 1}).first;
        }
        Track& track = it->second;
        if (!source->isPlaying()) {
            mixer_.stop(track.voice);
            tracks_.erase(it);
            continue;
        }
        // An equal count means the voice ended by itself; a changed one means the source was
        // played again, and finished() would then hit the new play.
        if (track.voice && !mixer_.isPlaying(track.voice) && track.plays == source->plays()) {
            // A one-shot ran to its end: tell the source, as a device's callback would.
            source->finished();
            if (!source->isPlaying()) {
                tracks_.erase(it);
                continue;
            }
        }
        if (track.plays != source->plays() || !track.voice || !mixer_.isPlaying(track.voice)) {
            mixer_.stop(track.voice);
            ClipHandle clip = clips_.find(source->clip);
            if (!clip && log_ && !warnedMissing_[source->clip]) {
                warnedMissing_[source->clip] = true;
                log_->line("audio: no clip named \"" + source->clip + "\"");
            }
            track.voice = mixer_.play(clip, volumeOf(*source, settings), source->loop);
            track.plays = source->plays();
            if (!track.voice) {
                // Nothing to play (a missing clip): a one-shot is over at once.
                if (!source->loop) source->finished();
                // A loop that is still playing keeps its track with voice 0, so the next sync
                // tries again and picks up a clip added meanwhile.
                if (!source->isPlaying()) tracks_.erase(it);
                continue;
            }
        }
        mixer_.setVolume(track.voice, volumeOf(*source, settings));
        mixer_.setLoop(track.voice, source->loop);
    }
}

void AudioBridge::stopAll() {
    for (auto& [source, track] : tracks_) mixer_.stop(track.voice);
    tracks_.clear();
}

}  // namespace tw::render
