/*
 * Loads WAV clips as 16-bit mono and mixes them in software into the stream SDL asks for. The
 * library hands out shared clips by name, play() turns one into a voice with its own position, and
 * SDL's callback runs mix(), which sums the voices and moves them on. The mixer's mutex guards the
 * voice list, pause flag and master volume, because the callback runs on SDL's audio thread. Clips
 * keep their own sample rate; mix() resamples while reading.
 */
#include "audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <SDL.h>

namespace tw::render {

ClipHandle ClipLibrary::loadWav(const std::string& path, const std::string& name, std::string* error) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
        if (error) *error = path + ": " + SDL_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = wav.freq;
    if (wav.format == AUDIO_S16SYS && wav.channels == 1) {
        clip->samples.resize(length / 2);
        std::memcpy(clip->samples.data(), data, clip->samples.size() * 2);
    } else {
        // Other layouts are converted so the mixer only ever sees 16-bit mono.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, wav.freq) < 0) {
            if (error) *error = path + ": " + SDL_GetError();
            SDL_FreeWAV(data);
            return nullptr;
        }
        // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of
        // 8-bit mono grow to 2000.
        std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), data, length);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            if (error) *error = path + ": " + SDL_GetError();
            SDL_FreeWAV(data);
            return nullptr;
        }
        // len_cvt is filled in by the conversion; with nothing to convert, the loaded length
        // holds.
        size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
        clip->samples.resize(bytes / 2);
        std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * 2);
    }
    SDL_FreeWAV(data);
    return clip;
}

int ClipLibrary::loadFolder(const std::string& folder, std::vector<std::string>* problems) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    if (ec && problems) problems->push_back(folder + ": " + ec.message());
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& path : files) {
        std::string error;
        if (ClipHandle clip = loadWav(path.string(), path.stem().string(), &error)) {
            add(std::move(clip));
            ++loaded;
        } else if (problems) {
            problems->push_back(error);
        }
    }
    return loaded;
}

// A clip with a known name replaces the earlier one; voices already playing that one keep it alive
// through their shared pointer. Null is ignored.
void ClipLibrary::add(ClipHandle clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

ClipHandle ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

VoiceId Mixer::play(ClipHandle clip, float volume, bool loop) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    // New voices go to the back and erasing keeps the order, so the first one-shot found is the
    // oldest. If all 32 voices loop, the oldest loop gives way.
    if (voices_.size() >= kMaxVoices) {
        auto oneShot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        voices_.erase(oneShot != voices_.end() ? oneShot : voices_.begin());
    }
    VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), 0.0, std::clamp(volume, 0.0f, 1.0f), loop});
    return id;
}

// The caller holds mutex_, which is not recursive, and uses the pointer before letting go: a later
// push or erase can move the voices.
Mixer::Voice* Mixer::findLocked(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

// NaN would pass straight through the clamp, so non-finite volumes become 0 first. An id whose
// voice has ended is ignored.
void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = findLocked(id)) v->volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = findLocked(id)) v->loop = loop;
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

void Mixer::mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    scratch_.assign(static_cast<size_t>(frames), 0.0f);
    // Skipping this block while paused leaves the positions alone and the zeroed scratch buffer as
    // silence.
    if (!paused_) {
        for (Voice& v : voices_) {
            const auto& s = v.clip->samples;
            const double length = static_cast<double>(s.size());
            // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output moves by 0.5, so
            // position 10.5 reads halfway between samples 10 and 11.
            const double step = static_cast<double>(v.clip->sampleRate) / outputRate_;
            for (int i = 0; i < frames && v.position < length; ++i) {
                // Linear interpolation between neighbouring clip samples; a looping clip
                // interpolates across its seam.
                auto at = static_cast<size_t>(v.position);
                double frac = v.position - static_cast<double>(at);
                // On its last sample a one-shot has no neighbour and repeats that sample instead
                // of reading past the end.
                size_t next = at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at);
                double sample = s[at] + (s[next] - s[at]) * frac;
                scratch_[static_cast<size_t>(i)] += static_cast<float>(sample) * v.volume;
                v.position += step;
                // Keeps the overshoot: with 100 samples, 100.5 becomes 0.5. fmod also copes with a
                // step longer than the whole clip.
                if (v.position >= length && v.loop) v.position = std::fmod(v.position, length);
            }
        }
        std::erase_if(voices_, [](const Voice& v) {
            return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
        });
    }
    for (int i = 0; i < frames; ++i) {
        float value = scratch_[static_cast<size_t>(i)] * master_;
        // Voices add up in float and are limited here: two at 30000 give 60000, written as 32767;
        // an out-of-range cast would be undefined.
        out[i] = static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    }
}

namespace {

void SDLCALL pull(void* userdata, Uint8* stream, int bytes) {
    static_cast<Mixer*>(userdata)->mix(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

}  // namespace

bool AudioDevice::open(Mixer& mixer, std::string* error) {
    close();
    SDL_AudioSpec want{};
    want.freq = mixer.outputRate();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;  // ~23 ms at 44.1 kHz: short enough for a horn to feel immediate
    want.callback = pull;
    want.userdata = &mixer;
    // No allowed changes: SDL converts to whatever the hardware wants behind the callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL opens devices paused; sound starts with this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Clearing the id makes a second close do nothing, which open() and the destructor rely on.
void AudioDevice::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace tw::render
