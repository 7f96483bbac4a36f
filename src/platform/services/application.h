// application.h — process-wide settings the game asks for: quitting, frame rate, screen sleep, quality.
#pragma once
#include <cstdint>
#include <optional>

class Application {
public:
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    int targetFrameRate = -1;  // frames per second, -1 = the platform default
    bool screenNeverSleeps = false;
    int qualityLevel = 2;  // index into the quality presets (0 low … 2 high)

    // Physical memory of the device in megabytes: what the system reports, unless a device
    // profile (or a test) has set `reportedMemoryMB`.
    int32_t systemMemoryMB() const;
    std::optional<int32_t> reportedMemoryMB;

private:
    bool quitRequested_ = false;
};
