// imgui_gl_renderer.h — draws Dear ImGui's draw data with our GL loader (GL 3.3 core / ES 3.0).
#pragma once

#include <string>

#include <imgui.h>

#include "gl_loader.h"
#include "gl_shader.h"

namespace tw::render {

class ImGuiGlRenderer {
public:
    ImGuiGlRenderer() = default;
    ImGuiGlRenderer(const ImGuiGlRenderer&) = delete;
    ImGuiGlRenderer& operator=(const ImGuiGlRenderer&) = delete;
    ~ImGuiGlRenderer();

    // Uses the current ImGui context; uploads its font atlas.
    bool init(ShaderDialect dialect, std::string* error);
    void shutdown();
    // Draws over whatever is in the framebuffer (framebuffer size in pixels).
    void render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0;
    GLint projectionLocation_ = -1, textureLocation_ = -1;
};

}  // namespace tw::render
