// make_sounds.cpp — synthesises the game's sound clips into a folder of 16-bit mono WAV files.
// Usage: trackworks_make_sounds OUTPUT_DIR. Deterministic: the same build writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;  // frames per second; plenty for these sounds, half the size of 44.1 kHz
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;  // -1..1

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

double t(size_t i) { return static_cast<double>(i) / kRate; }

// Deterministic white noise (xorshift), -1..1.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
    double y = 0;
    double run(double x, double cutoff) {
        double a = 1.0 - std::exp(-kTau * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

double envelope(double time, double attack, double length, double release) {
    if (time < attack) return time / attack;
    if (time > length - release) return std::max(0.0, (length - time) / release);
    return 1.0;
}

// A band-limited-ish square made from its first odd harmonics: buzzy like a horn reed.
double reed(double phase, int harmonics) {
    double v = 0;
    for (int k = 1; k <= harmonics * 2; k += 2) v += std::sin(phase * k) / k;
    return v * 0.8;
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

void removeOffset(Samples& s) {
    double mean = 0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(std::max<size_t>(1, s.size()));
    for (double& v : s) v -= mean;
}

// Blends the last `seconds` into the start so a looping clip has no click at its seam.
void makeLoopable(Samples& s, double seconds) {
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    size_t body = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        double w = static_cast<double>(i) / static_cast<double>(n);
        s[i] = s[i] * w + s[body + i] * (1.0 - w);
    }
    s.resize(body);
}

Samples truckHorn() {
    double length = 0.9;
    Samples s = silence(length);
    for (size_t i = 0; i < s.size(); ++i) {
        double e = envelope(t(i), 0.02, length, 0.12);
        s[i] = e * (reed(kTau * 349.2 * t(i), 6) + reed(kTau * 440.0 * t(i), 6));
    }
    normalise(s, 0.8);
    return s;
}

Samples trainHorn() {
    // A three-chime chord, slightly detuned, with a slow swell.
    double length = 1.8;
    Samples s = silence(length);
    const double notes[] = {311.1, 370.0, 466.2};
    for (size_t i = 0; i < s.size(); ++i) {
        double e = envelope(t(i), 0.12, length, 0.35);
        double v = 0;
        for (double f : notes) v += reed(kTau * f * t(i), 5) + 0.5 * reed(kTau * f * 1.003 * t(i), 5);
        s[i] = e * v;
    }
    normalise(s, 0.8);
    return s;
}

Samples trainRun() {
    // Rumble plus a wheel clatter on rail joints, loops every two seconds.
    double length = 2.25;
    Samples s = silence(length);
    Noise noise;
    LowPass rumble, clack;
    const double hits[] = {0.0, 0.18, 1.0, 1.18};  // two bogies over a joint, twice a loop
    for (size_t i = 0; i < s.size(); ++i) {
        double time = std::fmod(t(i), 2.0);
        double v = rumble.run(noise.next(), 90.0) * 3.0 + 0.25 * std::sin(kTau * 55.0 * t(i));
        for (double h : hits) {
            double d = time - h;
            if (d >= 0 && d < 0.08) v += clack.run(noise.next(), 1800.0) * std::exp(-d * 60.0) * 2.5;
        }
        s[i] = v;
    }
    makeLoopable(s, 0.25);
    normalise(s, 0.7);
    return s;
}

Samples beep() {
    // One reversing-alarm beep; the source loops it with its own gap.
    double length = 0.5;
    Samples s = silence(length);
    for (size_t i = 0; i < s.size(); ++i) {
        double on = t(i) < 0.25 ? envelope(t(i), 0.005, 0.25, 0.01) : 0.0;
        s[i] = on * (std::sin(kTau * 1040.0 * t(i)) + 0.2 * std::sin(kTau * 2080.0 * t(i)));
    }
    normalise(s, 0.6);
    return s;
}

Samples drill() {
    // Hammer drill: a fast percussive pulse on a whining motor, loopable.
    double length = 1.1;
    Samples s = silence(length);
    Noise noise;
    LowPass body;
    for (size_t i = 0; i < s.size(); ++i) {
        double beat = std::fmod(t(i) * 25.0, 1.0);  // 25 blows a second
        double hit = std::exp(-beat * 9.0);
        double motor = 0.35 * std::sin(kTau * 180.0 * t(i)) + 0.15 * std::sin(kTau * 360.0 * t(i));
        s[i] = motor + hit * body.run(noise.next(), 2500.0) * 2.0;
    }
    makeLoopable(s, 0.1);
    normalise(s, 0.7);
    return s;
}

Samples blast() {
    // A thump, a crack of noise, a long low rumble dying away.
    double length = 2.6;
    Samples s = silence(length);
    Noise noise;
    LowPass low, mid;
    for (size_t i = 0; i < s.size(); ++i) {
        double time = t(i);
        double thump = std::sin(kTau * (60.0 - 30.0 * std::min(time, 0.3)) * time) * std::exp(-time * 6.0);
        double crack = mid.run(noise.next(), 3000.0) * std::exp(-time * 25.0);
        double rumble = low.run(noise.next(), 160.0) * std::exp(-time * 1.6) * 4.0;
        s[i] = (thump * 1.2 + crack + rumble) * std::min(1.0, time / 0.004);
    }
    normalise(s, 0.95);
    return s;
}

Samples engine() {
    // Diesel idle: firing pulses at 42 Hz through a low body, loops in whole cycles.
    double length = 1.0 + 0.1;
    Samples s = silence(length);
    LowPass body;
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        double phase = std::fmod(t(i) * 42.0, 1.0);
        double pulse = std::exp(-phase * 10.0) + 0.05 * noise.next();
        s[i] = body.run(pulse, 400.0) + 0.15 * std::sin(kTau * 84.0 * t(i));
    }
    makeLoopable(s, 0.1);
    removeOffset(s);  // the pulses are one-signed
    normalise(s, 0.7);
    return s;
}

Samples brakes() {
    // The train running down to a halt: the clatter spreads out as it slows, the brakes squeal
    // towards the end. Plays once, about nine seconds.
    double length = 9.0;
    Samples s = silence(length);
    Noise noise;
    LowPass rumble, clack, squealBody;
    double travelled = 0;  // metres along the rails; a joint every 12 m
    double lastJoint = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double time = t(i);
        double speed = 8.0 * std::max(0.0, 1.0 - time / 8.5);
        travelled += speed / kRate;
        if (travelled - lastJoint >= 12.0) lastJoint = travelled;
        double sinceJoint = (travelled - lastJoint) / std::max(speed, 0.5);
        double v = rumble.run(noise.next(), 90.0) * 3.0 * (0.25 + speed / 8.0);
        if (sinceJoint < 0.08) v += clack.run(noise.next(), 1800.0) * std::exp(-sinceJoint * 60.0) * 2.0;
        double squeal = time > 4.0 ? std::min(1.0, (time - 4.0) / 1.5) * std::max(0.0, (8.8 - time) / 0.8) : 0.0;
        squeal = std::clamp(squeal, 0.0, 1.0);
        double pitch = 2400.0 + 180.0 * std::sin(kTau * 3.0 * time);
        v += squeal * (0.5 * std::sin(kTau * pitch * time) + 0.3 * squealBody.run(noise.next(), 4000.0));
        s[i] = v * std::min(1.0, time / 0.05);
    }
    normalise(s, 0.7);
    return s;
}

Samples rockfall() {
    // Stones tumbling down onto the line: a run of knocks over a low slide of gravel.
    double length = 2.4;
    Samples s = silence(length);
    Noise noise;
    LowPass slide, knock;
    const double knocks[] = {0.05, 0.21, 0.33, 0.52, 0.6, 0.84, 1.05, 1.3, 1.62};
    for (size_t i = 0; i < s.size(); ++i) {
        double time = t(i);
        double v = slide.run(noise.next(), 220.0) * 2.5 * std::exp(-time * 1.2) * std::min(1.0, time / 0.05);
        for (double k : knocks) {
            double d = time - k;
            if (d >= 0 && d < 0.15)
                v += (knock.run(noise.next(), 900.0) * 2.0 + std::sin(kTau * 95.0 * d)) * std::exp(-d * 30.0);
        }
        s[i] = v;
    }
    normalise(s, 0.85);
    return s;
}

Samples chime(const std::vector<double>& notes, double spacing, double ring) {
    Samples s = silence(spacing * static_cast<double>(notes.size()) + ring);
    for (size_t n = 0; n < notes.size(); ++n) {
        size_t start = static_cast<size_t>(spacing * static_cast<double>(n) * kRate);
        for (size_t i = start; i < s.size(); ++i) {
            double d = t(i - start);
            double bell = std::sin(kTau * notes[n] * d) + 0.4 * std::sin(kTau * notes[n] * 2.01 * d) +
                          0.15 * std::sin(kTau * notes[n] * 3.02 * d);
            s[i] += bell * std::exp(-d * 2.2) * std::min(1.0, d / 0.005);
        }
    }
    normalise(s, 0.75);
    return s;
}

Samples announcement() { return chime({784.0, 659.3, 523.3, 392.0}, 0.45, 1.4); }     // G E C G, falling
Samples announcementEnd() { return chime({392.0, 523.3, 659.3, 784.0}, 0.45, 1.4); }  // rising back
Samples click() {
    Samples s = silence(0.06);
    for (size_t i = 0; i < s.size(); ++i) s[i] = std::sin(kTau * 1800.0 * t(i)) * std::exp(-t(i) * 90.0);
    normalise(s, 0.5);
    return s;
}
Samples win() { return chime({523.3, 659.3, 784.0, 1046.5}, 0.14, 1.0); }

// The menu's music: a soft plucked arpeggio over four chords (C, A minor, F, G) with a bass
// note on each, 6.4 s that loop without a seam (every note has died away by the loop point).
Samples menuMusic() {
    const double step = 0.2;  // seconds per arpeggio note
    const std::vector<std::vector<double>> chords = {{261.6, 329.6, 392.0, 523.3},
                                                     {220.0, 261.6, 329.6, 440.0},
                                                     {174.6, 220.0, 261.6, 349.2},
                                                     {196.0, 246.9, 293.7, 392.0}};
    const double length = step * 8.0 * static_cast<double>(chords.size());
    Samples s = silence(length);
    auto pluck = [&](double start, double freq, double decay, double level) {
        const size_t first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < s.size(); ++i) {
            const double d = t(i - first);
            const double fade = std::exp(-d * decay);
            if (fade < 1e-4) break;
            s[i] += level * fade * std::min(1.0, d / 0.01) *
                    (std::sin(kTau * freq * d) + 0.3 * std::sin(kTau * freq * 2.0 * d));
        }
    };
    for (size_t c = 0; c < chords.size(); ++c) {
        const double bar = step * 8.0 * static_cast<double>(c);
        pluck(bar, chords[c][0] / 2.0, 2.5, 0.6);
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int n = 0; n < 8; ++n) pluck(bar + step * n, chords[c][static_cast<size_t>(order[n])], 7.0, 0.35);
    }
    normalise(s, 0.6);
    return s;
}

bool writeWav(const std::filesystem::path& path, const Samples& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    auto u32 = [](std::ofstream& f, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) f.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    auto u16 = [](std::ofstream& f, std::uint16_t v) {
        f.put(static_cast<char>(v & 0xff));
        f.put(static_cast<char>(v >> 8));
    };
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    u32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);  // PCM
    u16(f, 1);  // mono
    u32(f, kRate);
    u32(f, kRate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, bytes);
    for (std::int16_t v : pcm) u16(f, static_cast<std::uint16_t>(v));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    struct Clip {
        const char* name;
        std::function<Samples()> make;
    };
    const Clip clips[] = {
        {"horn", truckHorn},
        {"train_horn", trainHorn},
        {"train", trainRun},
        {"beep", beep},
        {"drill", drill},
        {"blast", blast},
        {"engine", engine},
        {"announcement", announcement},
        {"announcement_end", announcementEnd},
        {"click", click},
        {"win", win},
        {"brakes", brakes},
        {"rockfall", rockfall},
        {"menu_music", menuMusic},
    };
    int failed = 0;
    for (const Clip& c : clips) {
        auto path = out / (std::string(c.name) + ".wav");
        if (!writeWav(path, c.make())) {
            std::fprintf(stderr, "could not write %s\n", path.string().c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
