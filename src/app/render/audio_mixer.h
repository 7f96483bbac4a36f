// audio_mixer.h — software mixer for the game's clips, and the SDL audio device that pulls from it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw::render {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;             // frames per second
    std::vector<std::int16_t> samples;  // mono
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

using ClipHandle = std::shared_ptr<const AudioClip>;

// Clips by name (file name without ".wav").
class ClipLibrary {
public:
    // Loads every *.wav in the folder, converted to 16-bit mono; returns how many loaded.
    // Files that fail are skipped, each with a line in `problems`.
    int loadFolder(const std::string& folder, std::vector<std::string>* problems = nullptr);
    // Loads one file; on failure returns null and says why.
    static ClipHandle loadWav(const std::string& path, const std::string& name, std::string* error);
    void add(ClipHandle clip);
    ClipHandle find(const std::string& name) const;
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, ClipHandle> clips_;
};

using VoiceId = std::uint64_t;  // 0 is never a voice

// Thread-safe: the game thread starts and stops voices, the audio thread calls mix().
class Mixer {
public:
    static constexpr size_t kMaxVoices = 32;  // beyond this the oldest one-shot voice is dropped

    explicit Mixer(int outputRate = 44100) : outputRate_(outputRate) {}

    VoiceId play(ClipHandle clip, float volume = 1.0f, bool loop = false);
    void stop(VoiceId id);
    void stopAll();
    void setVolume(VoiceId id, float volume);
    void setLoop(VoiceId id, bool loop);
    bool isPlaying(VoiceId id) const;  // false once a one-shot clip has ended
    size_t voiceCount() const;

    // While paused the output is silent and voices keep their place.
    void setPaused(bool paused);
    bool paused() const;
    void setMasterVolume(float volume);

    // Fills `frames` mono samples at the output rate.
    void mix(std::int16_t* out, int frames);
    int outputRate() const { return outputRate_; }

private:
    struct Voice {
        VoiceId id;
        ClipHandle clip;
        double position;  // in clip frames
        float volume;     // 0..1
        bool loop;
    };
    Voice* findLocked(VoiceId id);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    VoiceId nextId_ = 1;
    int outputRate_;
    float master_ = 1.0f;
    bool paused_ = false;
};

// An SDL playback device that pulls from a Mixer. Failing to open leaves the game silent.
class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() { close(); }

    // Needs SDL_INIT_AUDIO. The mixer must outlive the device.
    bool open(Mixer& mixer, std::string* error);
    void close();
    bool isOpen() const { return device_ != 0; }

private:
    std::uint32_t device_ = 0;
};

}  // namespace tw::render
