// gl_renderer.h — draws one 3D frame: the sun's shadow map, sky, terrain, ground, instanced
// primitive meshes with detail-textured surfaces, and soft lit billboard particles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "gl_loader.h"
#include "gl_shader.h"
#include "primitive_meshes.h"
#include "shadow_cache.h"
#include "surfaces.h"
#include "terrain_mesh.h"

namespace tw::render {

struct DrawItem {
    PrimitiveKind kind = PrimitiveKind::Box;
    glm::mat4 world{1.0f};
    glm::vec4 colour{1.0f};  // RGBA, sRGB, 0..1
    Surface surface = Surface::Plain;
    bool transparent = false;  // blended after the opaque pass, sorted back to front
};

// A camera-facing soft puff, world-sized.
struct BillboardParticle {
    glm::vec3 position{0.0f};
    float size = 1.0f;  // diameter in metres
    glm::vec4 colour{1.0f};
    float spin = 0.0f;  // radians: turns the puff's noise so neighbours differ
    float glow = 0.0f;  // 0 lit by sun and sky (smoke, dust) .. 1 glowing (fire, flash)
    float seed = 0.0f;  // offsets the puff's noise
};

// A terrain to draw: its triangles (kept by the caller while `key` is the same) and pose.
struct TerrainDraw {
    const TerrainMeshData* mesh = nullptr;
    const void* key = nullptr;  // the same terrain frame after frame
    std::uint64_t version = 0;  // changes when the mesh does
    glm::mat4 world{1.0f};
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

// Light, sky and ground for the whole frame. Colours are sRGB as authored; the sun and the
// ambient terms are linear light, so they may go above 1.
struct Environment {
    // The way the light travels: from high behind a camera that looks along +z, as level
    // cameras do, so the faces the player sees are lit.
    glm::vec3 lightDirection{0.45f, -0.75f, 0.5f};
    glm::vec3 sun{2.0f, 1.88f, 1.65f};
    glm::vec3 skyAmbient{0.34f, 0.41f, 0.54f};     // from above
    glm::vec3 groundAmbient{0.16f, 0.15f, 0.12f};  // bounced up from the ground
    glm::vec3 skyTop{0.24f, 0.46f, 0.82f};
    glm::vec3 skyHorizon{0.72f, 0.80f, 0.88f};
    glm::vec3 groundColour{0.34f, 0.45f, 0.22f};
    float groundHeight = 0.0f;  // the scene's own surfaces at this height win over the ground
    bool drawGround = true;
    float fogStart = 120.0f;  // metres from the eye
    float fogEnd = 700.0f;
    float exposure = 0.8f;
    float flash = 0.0f;  // extra light for a blast's flash, 0..
    float time = 0.0f;   // seconds, for moving water
    bool shadows = true;
    float shadowRadius = 45.0f;  // half the side of the shadowed square, metres
};

struct FrameDesc {
    CameraView camera;
    Environment environment;
    std::span<const DrawItem> items;
    std::span<const BillboardParticle> particles;
    std::span<const TerrainDraw> terrains;
    int viewportX = 0, viewportY = 0;  // pixels, origin bottom-left as GL has it
    int viewportWidth = 0, viewportHeight = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    long triangles = 0;
    bool reused = false;  // nothing had changed: last frame's picture was shown again
    bool shadowRebuilt = false;  // the sun's map was drawn whole (else kept, with its moving casters)
};

class GlRenderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Needs a current context with the gl:: functions loaded. `shadowSize`: the shadow map's
    // side in texels (0: no shadows).
    bool init(ShaderDialect dialect, std::string* error, int shadowSize = 2048);
    void shutdown();
    bool ready() const { return meshProgram_ != 0; }

    // Draws the frame into the default framebuffer's viewport. The scene goes to a picture of
    // its own first, then to the screen with its edges smoothed, and the soft particles go over
    // that, reading the scene's depth; a frame with nothing changed since the last shows that
    // picture again.
    // `meanwhile` (if any) runs once the scene is handed to the rasteriser and before the
    // picture is read back for the screen: CPU work (building the UI) that a software
    // rasteriser's threads then overlap with their shading instead of waiting behind it.
    void draw(const FrameDesc& frame, const std::function<void()>& meanwhile = {});
    // How the edges are smoothed: `samples` > 1 draws the scene multisampled and resolves it
    // into the picture the particles and the screen read; else `edgePass` smooths the picture
    // on its way to the screen (on by default); neither: the picture is copied as it is.
    void setAntiAliasing(int samples, bool edgePass);
    // The samples the scene is drawn with: 0 when multisampled targets could not be made here
    // (the edge pass smooths instead). Known after the first frame.
    int msaaSamples() const { return samples_; }
    bool msaaFellBack() const { return msaaFailed_; }
    // A rasteriser on the CPU (llvmpipe and the like) bins a pass whole on the calling thread
    // before its threads shade any of it; handed over every few thousand triangles, the
    // shading of one part runs while the next is binned. A GPU (a phone's tiler above all,
    // where a flush stores and reloads the tiles) gets the passes whole. It also runs both
    // sides of every branch for every pixel, so its shaders leave out branches that only skip
    // work: those are built by `init`, so this is said before it.
    // `flushEvery` > 0 sets how many triangles go at a time there (to weigh other sizes).
    void setSoftwareRasterizer(bool software, long flushEvery = 0) {
        flushTriangles_ = software ? (flushEvery > 0 ? flushEvery : kFlushTriangles) : 0;
        software_ = software;
    }
    static constexpr long kFlushTriangles = 3000;
    // The next frame is drawn in full even if nothing changed (to weigh a full frame).
    void forgetLastPicture() { lastReusable_ = false; }
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTerrain {
        GpuMesh mesh;
        std::vector<TerrainChunk> chunks;
        std::uint64_t version = 0;
        bool used = false;
    };
    // One instance as the vertex shader reads it.
    struct Instance {
        float model[16];
        float normal[9];
        float colour[4];
        float surface;
    };
    struct Batch {
        PrimitiveKind kind;
        int detail;        // which of the kind's meshes (0 full)
        bool doubleSided;  // planes show both faces
        bool mirrored;     // a negative scale turns the winding round
        bool apart;        // water, glass or lamps: drawn by the program that shades them
        size_t first, count;
    };

    void buildInstances(const FrameDesc& frame, const glm::mat4& viewProj);
    void drawShadowMap(const FrameDesc& frame, const glm::mat4& lightViewProj);
    void drawSky(const FrameDesc& frame, const glm::mat4& viewProj);
    void drawGround(const FrameDesc& frame, const glm::mat4& viewProj);
    void drawTerrains(const FrameDesc& frame, const glm::mat4& viewProj);
    void drawOpaqueMeshes();
    void drawTransparentMeshes();
    void drawParticles(const FrameDesc& frame, const glm::mat4& viewProj, bool soft);
    void drawBatches(size_t from, size_t to);
    // Counts triangles handed to GL; a software rasteriser gets them every kFlushTriangles.
    void submitted(long triangles);
    void handOverScreen();
    bool ensureTargets(int width, int height);
    bool makeMultisampleTarget(int width, int height);
    void resolveMultisample(bool depth);
    void deleteTargets();
    void present(const FrameDesc& frame, bool fresh);
    void postPass(GLuint source, bool smooth);
    std::uint64_t signature(const FrameDesc& frame) const;
    std::uint64_t shadowBoxKey(const FrameDesc& frame) const;
    void bindInstanceAttributes(size_t first);
    const GpuMesh& meshOf(PrimitiveKind kind, int detail) const;
    void setFrameUniforms(GLuint program, const FrameDesc& frame);
    GpuTerrain* terrainFor(const TerrainDraw& t);
    // Draws the chunks of the terrain that `viewProj` sees, a run of neighbours in one call.
    void drawTerrainChunks(const GpuTerrain& g, const glm::mat4& world, const glm::mat4& viewProj);

    GLuint meshProgram_ = 0, meshApartProgram_ = 0, skyProgram_ = 0, groundProgram_ = 0, particleProgram_ = 0;
    GLuint terrainProgram_ = 0, shadowProgram_ = 0, shadowTerrainProgram_ = 0, postProgram_ = 0, copyProgram_ = 0;
    // The scene's picture: colour and depth (the puffs read the depth on the screen).
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    // The smoothed picture, kept for the frames that show it again while nothing changes;
    // made on the first such frame (a fresh picture is smoothed straight onto the screen).
    GLuint finalFbo_ = 0, finalColour_ = 0;
    bool finalValid_ = false;
    // Multisampled: the scene is drawn here and resolved into sceneColour_ / sceneDepth_.
    GLuint msaaFbo_ = 0, msaaColour_ = 0, msaaDepth_ = 0;
    int samples_ = 0;
    bool msaaFailed_ = false;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetsFailed_ = false;  // no offscreen picture here: drawn straight to the screen
    bool smoothEdges_ = true;
    long flushTriangles_ = 0;  // 0: never flushed within a pass
    bool software_ = false;    // the shaders are built for a software rasteriser
    long sinceFlush_ = 0;
    std::uint64_t lastSignature_ = 0;
    bool lastReusable_ = false;
    RenderStats lastStats_;
    // Each kind's meshes by detail; kinds drawn the same at every detail keep only the first.
    std::array<std::array<GpuMesh, kDetailLevels>, kPrimitiveKindCount> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint emptyVao_ = 0;  // core profiles draw nothing without a bound vertex array
    GLuint groundVao_ = 0, groundVbo_ = 0;
    GLuint detailTexture_ = 0;  // one layer per surface
    GLuint shadowTexture_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 0;
    std::unordered_map<const void*, GpuTerrain> terrains_;
    std::vector<Instance> instances_;  // reused each frame
    struct SortKey {
        float depth;       // metres in front of the eye
        bool mirrored;     // negative determinant
        int detail;        // in the view
        int shadowDetail;  // in the sun's pass
        float radius;      // of the bounding sphere about its origin, metres
    };
    std::vector<Batch> batches_;        // what the view sees
    // The sun's casters, after the view's instances: those of the map's still part (all of them
    // when it is drawn again, else only those in the patch), then the moving ones.
    std::vector<Batch> stillBatches_, movingBatches_;
    std::vector<size_t> casters_;
    std::vector<std::uint64_t> casterPrints_;
    ShadowCasterCache shadowCache_;
    bool shadowRebuild_ = false;           // this frame draws the whole map
    TexelRect shadowPatch_;                // else: the patch cleared and drawn again
    glm::mat4 shadowPatchViewProj_{1.0f};  // the sun's box narrowed to the patch
    size_t opaqueBatches_ = 0;  // batches_[0, opaqueBatches_) are opaque
    std::vector<SortKey> keys_;
    std::vector<size_t> order_;
    std::vector<float> particleData_;
    RenderStats stats_;
    bool viewMirrored_ = false;  // this frame's view matrix has a negative determinant
    glm::mat4 lightViewProj_{1.0f};
    float shadowTexelMetres_ = 0.0f;
    bool shadowsThisFrame_ = false;
    glm::vec3 eye_{0.0f};
};

}  // namespace tw::render
