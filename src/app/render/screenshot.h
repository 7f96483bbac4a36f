// screenshot.h — reads the GL back buffer and saves it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::render {

// RGBA rows, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads the bound framebuffer (call before swapping buffers).
Image readFramebuffer(int width, int height);
bool savePng(const std::string& path, const Image& image, std::string* error);

}  // namespace tw::render
