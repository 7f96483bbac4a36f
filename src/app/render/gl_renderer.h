// gl_renderer.h — draws one 3D frame: sky, ground, primitive meshes and billboard particles.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "gl_loader.h"
#include "gl_shader.h"
#include "primitive_meshes.h"

namespace tw::render {

struct DrawItem {
    PrimitiveKind kind = PrimitiveKind::Box;
    glm::mat4 world{1.0f};
    glm::vec4 colour{1.0f};    // RGBA, 0..1
    bool transparent = false;  // blended after the opaque pass, sorted back to front
};

// A camera-facing soft disc, world-sized.
struct BillboardParticle {
    glm::vec3 position{0.0f};
    float size = 1.0f;  // diameter in metres
    glm::vec4 colour{1.0f};
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

// Light, sky and ground for the whole frame.
struct Environment {
    // The way the light travels: from high behind a camera that looks along +z, as level
    // cameras do, so the faces the player sees are lit.
    glm::vec3 lightDirection{0.4f, -0.8f, 0.45f};
    glm::vec3 lightColour{0.80f, 0.77f, 0.70f};
    glm::vec3 ambient{0.50f, 0.53f, 0.60f};      // from above
    glm::vec3 groundBounce{0.36f, 0.34f, 0.30f}; // from below
    glm::vec3 skyTop{0.25f, 0.50f, 0.85f};
    glm::vec3 skyHorizon{0.74f, 0.85f, 0.95f};
    glm::vec3 groundColour{0.42f, 0.55f, 0.30f};
    float groundHeight = 0.0f;  // the scene's own surfaces at this height win over the ground
    bool drawGround = true;
    float fogStart = 150.0f;  // metres from the eye
    float fogEnd = 900.0f;
};

struct FrameDesc {
    CameraView camera;
    Environment environment;
    std::span<const DrawItem> items;
    std::span<const BillboardParticle> particles;
    int viewportX = 0, viewportY = 0;  // pixels, origin bottom-left as GL has it
    int viewportWidth = 0, viewportHeight = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    long triangles = 0;
};

class GlRenderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Needs a current context with the gl:: functions loaded.
    bool init(ShaderDialect dialect, std::string* error);
    void shutdown();
    bool ready() const { return meshProgram_ != 0; }

    // Clears the viewport and draws the frame into the bound framebuffer.
    void draw(const FrameDesc& frame);
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // One instance as the vertex shader reads it.
    struct Instance {
        float model[16];
        float normal[9];
        float colour[4];
    };
    struct Batch {
        PrimitiveKind kind;
        bool doubleSided;  // planes show both faces
        bool mirrored;     // a negative scale turns the winding round
        size_t first, count;
    };

    void drawSky(const FrameDesc& frame, const glm::mat4& viewProj);
    void drawGround(const FrameDesc& frame, const glm::mat4& viewProj, glm::vec3 eye);
    void drawMeshes(const FrameDesc& frame, const glm::mat4& viewProj, glm::vec3 eye);
    void drawParticles(const FrameDesc& frame, const glm::mat4& viewProj, glm::vec3 eye);
    void drawBatches(size_t from, size_t to);

    GLuint meshProgram_ = 0, skyProgram_ = 0, groundProgram_ = 0, particleProgram_ = 0;
    std::array<GpuMesh, kPrimitiveKindCount> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint emptyVao_ = 0;  // core profiles draw nothing without a bound vertex array
    GLuint groundVao_ = 0, groundVbo_ = 0;
    std::vector<Instance> instances_;      // reused each frame
    struct SortKey {
        float depth;    // metres in front of the eye
        bool mirrored;  // negative determinant
    };
    std::vector<Batch> batches_;
    std::vector<SortKey> keys_;
    std::vector<size_t> order_;
    std::vector<float> particleData_;
    RenderStats stats_;
    bool viewMirrored_ = false;  // this frame's view matrix has a negative determinant
};

}  // namespace tw::render
