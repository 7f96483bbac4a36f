/*
 * Copies the pixels of the bound framebuffer into a tight RGBA buffer, top row first, and writes
 * such a buffer out as a PNG. A size of zero or less gives an empty image, which savePng refuses
 * with a message, so a caller can chain the two and test only the last result.
 */
#include "screenshot.h"

#include <cstring>
#include <filesystem>

#include <stb_image_write.h>

#include "gl_loader.h"

namespace tw::render {

Image readFramebuffer(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run bottom-up; images run top-down.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows in pairs from the outside in; with an odd height the middle row stays put, as row
    // 2 of 5 does.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * stride;
        std::uint8_t* b = image.rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

bool savePng(const std::string& path, const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "empty image";
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code is not read: if the folder cannot be made, the write below fails and reports
    // it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace tw::render
