/*
 * Draws one frame of a 3D scene through OpenGL. init builds the programs, meshes, textures and
 * shadow map; draw turns a FrameDesc into GL calls. Within draw, buildInstances culls, sorts and
 * packs the parts into one instance buffer, then the shadow pass and the opaque, terrain, ground,
 * sky and transparent passes run, present puts an offscreen picture on the screen, and particles
 * come last. The passes share eye_, lightViewProj_, viewMirrored_ and the batch lists, so draw
 * must set these first. A frame whose signature matches the last reusable picture is shown again
 * without redrawing the scene, and without offscreen targets the scene goes straight to the
 * screen.
 */
#include "gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "scene_shaders.h"
#include "shadow_fit.h"
#include "view_cull.h"

namespace tw::render {
namespace {

constexpr float kGroundHalfSize = 3000.0f;  // metres; fog hides the edge long before it
constexpr int kDetailSize = 128;            // texels per side of each surface's detail layer
// init writes these unit numbers into the samplers of each program once, so a texture has to be
// bound on its own unit to be seen. They must differ, because GL refuses a draw whose samplers of
// different types share a unit.
constexpr GLint kDetailUnit = 0, kShadowUnit = 1, kSceneDepthUnit = 2, kPictureUnit = 3;

// Instanced attribute locations as the mesh vertex shader declares them.
constexpr GLuint kModelLocation = 2, kNormalLocation = 6, kColourLocation = 9, kSurfaceLocation = 10;

// Gives -1 for a name the program does not use, and GL ignores uniform writes to -1. That lets
// init and setFrameUniforms write one common set of names to programs that use only some of them.
GLint at(GLuint program, const char* name) { return gl::GetUniformLocation(program, name); }

// Writes to the program in use; the program argument only finds the location, so the caller must
// have called UseProgram with the same one.
void setVec3(GLuint program, const char* name, glm::vec3 v) { gl::Uniform3fv(at(program, name), 1, glm::value_ptr(v)); }

// GL_FALSE because glm already stores matrices column by column, as GL expects. The program must
// be in use, as for setVec3.
void setMat4(GLuint program, const char* name, const glm::mat4& m) {
    gl::UniformMatrix4fv(at(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// Clamps first, since pow of a negative base gives NaN. As an example, 0.5 becomes about 0.218.
glm::vec3 toLinear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3{0.0f}), glm::vec3{2.2f}); }

// Orphans the buffer, then fills it, so the driver never waits on last frame's draws.
void streamBuffer(GLuint buffer, const void* data, size_t bytes) {
    // Left bound on return: drawParticles sets its attribute pointers against this binding.
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer; this puts
// an offset into that form.
void* offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Takes the handles by reference and zeroes them, so a second call on the same mesh does nothing.
void deleteMesh(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    if (vao) gl::DeleteVertexArrays(1, &vao);
    if (vbo) gl::DeleteBuffers(1, &vbo);
    if (ibo) gl::DeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

}  // namespace

// Releases GL objects, so the context they were made in must still be current here.
GlRenderer::~GlRenderer() { shutdown(); }

// Builds all GL objects, releasing those of an earlier init first, so it can be called again for a
// new shadow size or dialect. A program that fails to build undoes everything and returns false; a
// shadow framebuffer that fails merely turns shadows off. software_ goes into the shader text
// here, so a later change to it takes effect at the next init.
bool GlRenderer::init(ShaderDialect dialect, std::string* error, int shadowSize) {
    shutdown();
    // Pairs the member that receives a program with its two sources, so that one loop builds them
    // all and stops at the first failure.
    struct ProgramSource {
        GLuint* program;
        const char* vertex;
        const char* fragment;
    };
    // A software rasteriser gets the shading written for it (no branches that save reads on a GPU).
    const std::string lead = software_ ? shaders::kSoftwareRasterizer : "";
    // These strings are named locals because the table below keeps raw c_str pointers into them,
    // which must stay valid until the loop ends.
    const std::string meshBody = lead + shaders::kMeshFragment;
    const std::string meshApart = lead + shaders::kShadedApart + shaders::kMeshFragment;
    const std::string ground = lead + shaders::kGroundFragment, terrain = lead + shaders::kTerrainFragment;
    const ProgramSource sources[] = {
        {&meshProgram_, shaders::kMeshVertex, meshBody.c_str()},
        {&meshApartProgram_, shaders::kMeshVertex, meshApart.c_str()},
        {&skyProgram_, shaders::kSkyVertex, shaders::kSkyFragment},
        {&groundProgram_, shaders::kGroundVertex, ground.c_str()},
        {&particleProgram_, shaders::kParticleVertex, shaders::kParticleFragment},
        {&terrainProgram_, shaders::kTerrainVertex, terrain.c_str()},
        {&shadowProgram_, shaders::kShadowVertex, shaders::kShadowFragment},
        {&shadowTerrainProgram_, shaders::kShadowTerrainVertex, shaders::kShadowFragment},
        {&postProgram_, shaders::kPostVertex, shaders::kPostFragment},
        {&copyProgram_, shaders::kPostVertex, shaders::kCopyFragment},
    };
    for (const ProgramSource& s : sources) {
        *s.program = buildProgram(dialect, s.vertex, s.fragment, error);
        // shutdown also releases the programs built before this one, so a failed init leaves no
        // half-built set behind.
        if (!*s.program) {
            shutdown();
            return false;
        }
        // Uniforms belong to the program in use and keep their values, so the sampler units and
        // surface looks are set once here and not per frame.
        gl::UseProgram(*s.program);
        gl::Uniform1i(at(*s.program, "uDetail"), kDetailUnit);
        gl::Uniform1i(at(*s.program, "uShadowMap"), kShadowUnit);
        gl::Uniform1i(at(*s.program, "uSceneDepth"), kSceneDepthUnit);
        gl::Uniform1i(at(*s.program, "uColour"), kPictureUnit);
        std::array<float, 4 * kSurfaceCount> looks{};
        for (int i = 0; i < kSurfaceCount; ++i) {
            const SurfaceLook& l = surfaceLook(static_cast<Surface>(i));
            const float v[4] = {l.tiling, l.roughness, l.detail, l.bump};
            // Surface i takes floats 4i to 4i + 3, so surface 2 fills 8 to 11. The index is the
            // Surface value, the same number the instances carry and the detail layers are stored
            // under.
            std::copy(v, v + 4, looks.begin() + i * 4);
        }
        gl::Uniform4fv(at(*s.program, "uSurfaces"), kSurfaceCount, looks.data());
    }
    gl::UseProgram(0);

    gl::GenBuffers(1, &instanceVbo_);
    for (int k = 0; k < kPrimitiveKindCount; ++k)
        for (int d = 0; d < kDetailLevels; ++d) {
            const auto kind = static_cast<PrimitiveKind>(k);
            // Such a kind gets level 0 only, and meshOf sends each request for it there. The break
            // leaves just the inner loop; the next kind still follows.
            if (d > 0 && sameAtEveryDetail(kind)) break;
            MeshData data = makePrimitive(kind, d);
            GpuMesh& mesh = meshes_[static_cast<size_t>(k)][static_cast<size_t>(d)];
            gl::GenVertexArrays(1, &mesh.vao);
            gl::GenBuffers(1, &mesh.vbo);
            gl::GenBuffers(1, &mesh.ibo);
            // The vertex array must be bound before the attribute and index buffer calls below,
            // because it is what records them.
            gl::BindVertexArray(mesh.vao);
            gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                           data.vertices.data(), GL_STATIC_DRAW);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                    offset(offsetof(MeshVertex, position)));
            gl::EnableVertexAttribArray(1);
            gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
            // The index buffer binding is stored in the bound vertex array, so drawing later needs
            // only mesh.vao.
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                           GL_STATIC_DRAW);
            mesh.indexCount = static_cast<GLsizei>(data.indices.size());
            // Locations 2 to 10: four model columns, three normal columns, colour and surface.
            // Divisor 1 steps them once per instance. Their pointers are left unset here, since
            // bindInstanceAttributes aims them at the right part of the instance buffer before
            // each draw.
            for (GLuint i = kModelLocation; i <= kSurfaceLocation; ++i) {
                gl::EnableVertexAttribArray(i);
                gl::VertexAttribDivisor(i, 1);
            }
        }

    gl::GenVertexArrays(1, &particleVao_);
    gl::GenBuffers(1, &particleVbo_);
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Three four-float attributes per particle, stepped once per instance. drawParticles sets the
    // pointers after filling the buffer.
    for (GLuint i = 0; i < 3; ++i) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribDivisor(i, 1);
    }

    gl::GenVertexArrays(1, &groundVao_);
    gl::GenBuffers(1, &groundVbo_);
    gl::BindVertexArray(groundVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    const float s = kGroundHalfSize;
    const float quad[] = {-s, -s, -s, s, s, -s, s, s};  // strip, counter-clockwise seen from above
    gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // Holds no attributes. The sky and the post passes draw three vertices without any buffer, yet
    // a core profile still demands a bound vertex array.
    gl::GenVertexArrays(1, &emptyVao_);
    gl::BindVertexArray(0);

    // Detail layers, made from noise here rather than shipped as images.
    gl::GenTextures(1, &detailTexture_);
    gl::ActiveTexture(GL_TEXTURE0 + kDetailUnit);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
    // Null data only reserves the storage; the loop below fills one layer per surface.
    gl::TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kDetailSize, kDetailSize, kSurfaceCount, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    for (int i = 0; i < kSurfaceCount; ++i) {
        const std::vector<std::uint8_t> texels = makeDetailLayer(static_cast<Surface>(i), kDetailSize);
        gl::TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, kDetailSize, kDetailSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
    }
    // Must follow the loop, as the smaller levels are computed from the finished layers. The
    // minifying filter set next reads those levels, and without them the texture would be
    // incomplete.
    gl::GenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // One mip level a sample (not a blend of two): half the texel reads, the noise hides the step.
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeats in both directions so that coordinates beyond 0 to 1 tile the layer.
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // The shadow map; a 1-texel one when shadows are off, so the shader's sampler is always whole.
    shadowSize_ = std::max(shadowSize, 0);
    // The cache's record of what is already in the map would otherwise let drawShadowMap skip
    // drawing into the new, empty one.
    shadowCache_.forget();  // a new map holds nothing yet
    const int side = std::max(shadowSize_, 1);
    gl::GenTextures(1, &shadowTexture_);
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now compares a reference depth with the stored one and returns how far it passes
    // (reference less than or equal), instead of returning the depth. With linear filtering,
    // neighbouring comparisons can be blended, which softens the edge.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (shadowSize_ > 0) {
        gl::GenFramebuffers(1, &shadowFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has depth and no colour, so both the draw and the read buffer are set to
        // none; some GL versions call it incomplete otherwise.
        const GLenum none = GL_NONE;
        gl::DrawBuffers(1, &none);
        gl::ReadBuffer(GL_NONE);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // The texture stays, so the sampler still has something bound. A zero shadowFbo_ is
            // what keeps shadowsThisFrame_ false in draw.
            gl::DeleteFramebuffers(1, &shadowFbo_);
            shadowFbo_ = 0;
            shadowSize_ = 0;  // drawn without shadows rather than not at all
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    return true;
}

// Releases all GL objects and zeroes their handles, so it can run again, as it does at the start
// of init, on a failed build and in the destructor. Needs the context current once GL has been
// loaded.
void GlRenderer::shutdown() {
    if (!gl::DeleteProgram) return;  // never initialised
    deleteTargets();
    // Lets the next init try the offscreen targets again after an earlier failure.
    targetsFailed_ = false;
    // The stored picture is gone with its textures, so the next draw must not match against its
    // signature.
    lastReusable_ = false;
    for (GLuint* p : {&meshProgram_, &meshApartProgram_, &skyProgram_, &groundProgram_, &particleProgram_,
                      &terrainProgram_, &shadowProgram_, &shadowTerrainProgram_, &postProgram_, &copyProgram_}) {
        if (*p) gl::DeleteProgram(*p);
        *p = 0;
    }
    for (auto& kind : meshes_)
        for (GpuMesh& m : kind) {
            deleteMesh(m.vao, m.vbo, m.ibo);
            // Clears the index count as well as the handles deleteMesh has already zeroed.
            m = {};
        }
    // The map entries hold bare handles, so the GL objects must be deleted before clear drops the
    // last record of them.
    for (auto& [key, t] : terrains_) deleteMesh(t.mesh.vao, t.mesh.vbo, t.mesh.ibo);
    terrains_.clear();
    for (GLuint* b : {&instanceVbo_, &particleVbo_, &groundVbo_}) {
        if (*b) gl::DeleteBuffers(1, b);
        *b = 0;
    }
    for (GLuint* a : {&particleVao_, &emptyVao_, &groundVao_}) {
        if (*a) gl::DeleteVertexArrays(1, a);
        *a = 0;
    }
    for (GLuint* t : {&detailTexture_, &shadowTexture_}) {
        if (*t) gl::DeleteTextures(1, t);
        *t = 0;
    }
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
}

// Sets the light, fog, camera and shadow values shared by the shading programs. The program must
// be in use, and draw must already have set eye_, lightViewProj_ and shadowsThisFrame_.
void GlRenderer::setFrameUniforms(GLuint program, const FrameDesc& frame) {
    const Environment& env = frame.environment;
    // A flash is added to the sun and to both ambient terms in a warm tint: at strength 1 the sun
    // gains (2, 1.64, 1.1), the sky ambient half of that.
    const glm::vec3 flash = glm::vec3{1.0f, 0.82f, 0.55f} * env.flash;
    setVec3(program, "uLightDir", glm::normalize(env.lightDirection));
    setVec3(program, "uSun", env.sun + flash * 2.0f);
    setVec3(program, "uSkyAmbient", env.skyAmbient + flash);
    setVec3(program, "uGroundAmbient", env.groundAmbient + flash * 0.6f);
    setVec3(program, "uEye", eye_);
    setVec3(program, "uFogColour", toLinear(env.skyHorizon));
    setVec3(program, "uSkyTop", env.skyTop);
    gl::Uniform2f(at(program, "uFog"), env.fogStart, env.fogEnd);
    gl::Uniform1f(at(program, "uExposure"), env.exposure);
    gl::Uniform1f(at(program, "uTime"), env.time);
    setMat4(program, "uLightViewProj", lightViewProj_);
    // One texel as a share of the map's side, for example 1/2048. Without a map it is 0, which
    // avoids dividing by zero, and the second component tells the shader whether shadows apply.
    const float texel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
    gl::Uniform2f(at(program, "uShadowTexel"), texel, shadowsThisFrame_ ? 1.0f : 0.0f);
    // Nearer than this a shadow texel spans more than ~1.5 pixels and gets four filtered reads;
    // further off one read is as soft as a pixel. (An orthographic view keeps four everywhere.)
    float near = 1e6f;
    const glm::mat4& proj = frame.camera.projection;
    // This element is nonzero for a perspective projection, whose w depends on depth, and 0 for an
    // orthographic one, which therefore keeps the huge default.
    if (shadowSize_ > 0 && proj[2][3] != 0.0f) {
        const float texelMetres = 2.0f * frame.environment.shadowRadius / static_cast<float>(shadowSize_);
        // A texel at distance d spans texelMetres * height * proj[1][1] / (2d) pixels; this solves
        // for the d where that is 1.5. With radius 60, a 2048 map, 1080 pixels and proj[1][1] =
        // 1.732, a texel is 0.0586 m and the distance is about 36.5 m.
        near = texelMetres * static_cast<float>(frame.viewportHeight) * std::abs(proj[1][1]) / (2.0f * 1.5f);
    }
    // Goes up squared, 36.5 as about 1335, so it has to be compared with a squared distance.
    gl::Uniform1f(at(program, "uShadowNear"), near * near);
}

// Hashes the frame so that draw can tell whether the last picture still holds. Particles are left
// out because draw reuses a picture only when there are none. A new field that affects the picture
// must be mixed in here, or a change to it would leave the old picture on the screen.
std::uint64_t GlRenderer::signature(const FrameDesc& frame) const {
    // Everything the picture is made from (the water's time only where water is drawn), four
    // bytes at a time: it runs over every part before anything is drawn.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 4 <= bytes; i += 4) {
            std::uint32_t word = 0;
            // Copied rather than read through a cast pointer, so the data's alignment does not
            // matter.
            std::memcpy(&word, p + i, sizeof word);
            h = (h ^ word) * 1099511628211ull;
            // Multiplication carries changes only towards the higher bits; folding the high bits
            // down lets later words mix with them again.
            h ^= h >> 29;
        }
        // The tail shorter than four bytes, which is also the whole of a one-byte value such as a
        // bool.
        for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    // Hashes raw bytes, so it suits plain scalars and enums. A struct with padding could hash
    // differently for equal values, which is why items are mixed field by field.
    const auto mixValue = [&mix](const auto& v) { mix(&v, sizeof v); };
    bool water = false;
    for (const DrawItem& d : frame.items) {
        mixValue(d.kind);
        mix(glm::value_ptr(d.world), sizeof(float) * 16);
        mix(glm::value_ptr(d.colour), sizeof(float) * 4);
        mixValue(d.surface);
        mixValue(d.transparent);
        water = water || d.surface == Surface::Water;
    }
    for (const TerrainDraw& t : frame.terrains) {
        mixValue(t.key);
        mixValue(t.version);
        mix(glm::value_ptr(t.world), sizeof(float) * 16);
    }
    mix(glm::value_ptr(frame.camera.view), sizeof(float) * 16);
    mix(glm::value_ptr(frame.camera.projection), sizeof(float) * 16);
    const Environment& e = frame.environment;
    for (const glm::vec3& v :
         {e.lightDirection, e.sun, e.skyAmbient, e.groundAmbient, e.skyTop, e.skyHorizon, e.groundColour})
        mix(glm::value_ptr(v), sizeof(float) * 3);
    // Time is replaced by 0 when no item has the water surface; otherwise the running clock would
    // change the hash each frame and no still picture could be reused.
    for (float f : {e.groundHeight, e.fogStart, e.fogEnd, e.exposure, e.flash, e.shadowRadius, water ? e.time : 0.0f})
        mixValue(f);
    mixValue(e.drawGround);
    mixValue(e.shadows);
    for (int v : {frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight}) mixValue(v);
    return h;
}

// Releases the offscreen pictures and framebuffers. Zeroing the handles and size makes
// ensureTargets build them anew, and finalValid_ goes false because the smoothed copy is gone too.
void GlRenderer::deleteTargets() {
    for (GLuint* f : {&sceneFbo_, &finalFbo_, &msaaFbo_})
        if (*f) gl::DeleteFramebuffers(1, f);
    for (GLuint* t : {&sceneColour_, &sceneDepth_, &finalColour_})
        if (*t) gl::DeleteTextures(1, t);
    for (GLuint* r : {&msaaColour_, &msaaDepth_})
        if (*r) gl::DeleteRenderbuffers(1, r);
    sceneFbo_ = finalFbo_ = msaaFbo_ = sceneColour_ = sceneDepth_ = finalColour_ = 0;
    msaaColour_ = msaaDepth_ = 0;
    targetWidth_ = targetHeight_ = 0;
    finalValid_ = false;
}

// Multisampling takes precedence over the edge pass: 4 samples with edgePass set gives samples_ 4
// and no edge pass, while 1 sample with edgePass gives samples_ 0 and the edge pass.
void GlRenderer::setAntiAliasing(int samples, bool edgePass) {
    samples_ = samples > 1 ? samples : 0;
    smoothEdges_ = samples_ == 0 && edgePass;
    msaaFailed_ = false;
    // The function pointer is null until GL has been loaded, so this may be called before init.
    if (gl::DeleteFramebuffers) deleteTargets();  // made again, with or without samples, on the next frame
    // The smoothing settings are not part of the signature, so reuse has to be ruled out by hand.
    lastReusable_ = false;
}

// Builds the multisampled framebuffer the scene is drawn into when samples_ is above 1. On false
// the objects made so far remain in the members, and ensureTargets deletes them. Its sizes must
// match the scene picture's, since resolveMultisample copies one onto the other.
bool GlRenderer::makeMultisampleTarget(int width, int height) {
    // The same formats as the picture it resolves into (GL ES 3.0 blits only between equal ones).
    gl::GenRenderbuffers(1, &msaaColour_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaColour_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    gl::GenRenderbuffers(1, &msaaDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::GenFramebuffers(1, &msaaFbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    while (gl::GetError() != GL_NO_ERROR) {
    }  // a sample count the driver refused leaves an error behind; the status already says so
    return complete;
}

// Reduces the multisampled picture to one sample per pixel in sceneFbo_, from which the post pass
// and the particles can read it as textures.
void GlRenderer::resolveMultisample(bool depth) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
    GLbitfield what = GL_COLOR_BUFFER_BIT;
    if (depth) what |= GL_DEPTH_BUFFER_BIT;  // only the soft particles read it
    // Both rectangles are the same because a multisampled source cannot be scaled, and GL_NEAREST
    // is the one filter allowed when depth is copied.
    gl::BlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, what, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

// Makes the offscreen targets fit the viewport and returns whether the frame can be drawn
// offscreen. An unchanged size costs nothing; a new size rebuilds everything. A failure is
// remembered in targetsFailed_, so it is not tried again each frame.
bool GlRenderer::ensureTargets(int width, int height) {
    if (targetsFailed_) return false;
    if (sceneFbo_ && width == targetWidth_ && height == targetHeight_) return true;
    deleteTargets();
    // The picture that could have been shown again was in the textures just deleted.
    lastReusable_ = false;
    const auto texture = [](GLuint& id, GLint format, GLenum layout, GLenum type, GLint filter, int w, int h) {
        gl::GenTextures(1, &id);
        gl::BindTexture(GL_TEXTURE_2D, id);
        gl::TexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    // Binding on the picture unit leaves the detail and shadow textures on their own units
    // undisturbed.
    gl::ActiveTexture(GL_TEXTURE0 + kPictureUnit);
    texture(sceneColour_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, width, height);
    texture(sceneDepth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST, width, height);
    texture(finalColour_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST, width, height);
    gl::ActiveTexture(GL_TEXTURE0);
    bool complete = true;
    // Both framebuffers get a colour texture, but only the scene's gets depth: the smoothed copy
    // is written by postPass, which turns the depth test off.
    for (GLuint* fbo : {&sceneFbo_, &finalFbo_}) {
        gl::GenFramebuffers(1, fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, *fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                 fbo == &finalFbo_ ? finalColour_ : sceneColour_, 0);
        if (fbo == &sceneFbo_)
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_, 0);
        complete = complete && gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Frees the half-made set; it also zeroes the size, so nothing takes these targets for
        // usable.
        deleteTargets();
        targetsFailed_ = true;  // drawn straight to the screen from now on, without soft edges
        return false;
    }
    if (samples_ > 1 && !makeMultisampleTarget(width, height)) {
        // No multisampled picture at this size on this context: the edge pass smooths instead.
        for (GLuint* r : {&msaaColour_, &msaaDepth_})
            if (*r) gl::DeleteRenderbuffers(1, r);
        if (msaaFbo_) gl::DeleteFramebuffers(1, &msaaFbo_);
        msaaFbo_ = msaaColour_ = msaaDepth_ = 0;
        // Kept for later sizes too, until setAntiAliasing is called again, so draw and present now
        // take the edge pass path.
        samples_ = 0;
        smoothEdges_ = true;
        msaaFailed_ = true;
    }
    // Recorded only once the targets are usable, because the check at the top trusts this size.
    targetWidth_ = width;
    targetHeight_ = height;
    return true;
}

// Covers the current viewport with one triangle that reads source, either smoothing edges or
// copying. The caller binds the destination framebuffer and sets the viewport first, and source
// must not be the texture attached to that destination.
void GlRenderer::postPass(GLuint source, bool smooth) {
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::UseProgram(smooth ? postProgram_ : copyProgram_);
    gl::ActiveTexture(GL_TEXTURE0 + kPictureUnit);
    gl::BindTexture(GL_TEXTURE_2D, source);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    ++stats_.drawCalls;
}

// Puts the offscreen picture on the screen; fresh means the scene has just been drawn. Without the
// edge pass each call copies sceneColour_. On return the screen's framebuffer and viewport are
// set, which drawParticles relies on.
void GlRenderer::present(const FrameDesc& frame, bool fresh) {
    // A fresh picture is smoothed straight onto the screen. The first frame that shows it
    // again smooths it once more into a texture of its own, and every later one copies that,
    // so a still picture costs a copy.
    GLuint source = sceneColour_;
    bool smooth = smoothEdges_;
    if (fresh) {
        // The smoothed copy belongs to the previous picture.
        finalValid_ = false;
    } else if (smoothEdges_) {
        if (!finalValid_) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
            // The copy starts at 0, 0 whatever the viewport's place on the screen, which is
            // applied only in the last step below.
            gl::Viewport(0, 0, targetWidth_, targetHeight_);
            postPass(sceneColour_, true);
            finalValid_ = true;
        }
        source = finalColour_;
        // The copy is already smoothed, and a second pass would soften it further.
        smooth = false;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight);
    postPass(source, smooth);
}

// Draws or re-shows one frame. A non-empty meanwhile runs exactly once on each path: on the early
// return, on reuse, and after the scene's draws are submitted.
void GlRenderer::draw(const FrameDesc& frame, const std::function<void()>& meanwhile) {
    stats_ = {};
    sinceFlush_ = 0;
    bool ranMeanwhile = false;
    const auto runMeanwhile = [&]() {
        if (meanwhile && !ranMeanwhile) meanwhile();
        ranMeanwhile = true;
    };
    // terrainFor marks the ones it hands out, and the loop at the end frees the rest. The two
    // early returns skip that loop, so an empty viewport or a reused picture frees no terrain.
    for (auto& [key, t] : terrains_) t.used = false;
    if (!ready() || frame.viewportWidth <= 0 || frame.viewportHeight <= 0) return runMeanwhile();

    // Comes before the reuse test because a resize clears lastReusable_ in here.
    const bool offscreen = ensureTargets(frame.viewportWidth, frame.viewportHeight);
    // Nothing changed since the last picture (a menu over its backdrop): show it again.
    const std::uint64_t sig = signature(frame);
    if (offscreen && lastReusable_ && frame.particles.empty() && sig == lastSignature_) {
        // Reports the counts of the frame that made the picture, flagged as reused, with the
        // copy's own draw call added by postPass.
        stats_ = lastStats_;
        stats_.reused = true;
        stats_.shadowRebuilt = false;
        runMeanwhile();
        present(frame, false);
        handOverScreen();
        return;
    }

    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    const glm::mat4 invView = glm::inverse(frame.camera.view);
    // The inverse view's last column is the camera's position in the world.
    eye_ = glm::vec3(invView[3]);
    // A left-handed scene is drawn through a view that flips z, which turns every winding round.
    viewMirrored_ = glm::determinant(glm::mat3(frame.camera.view)) < 0;

    shadowsThisFrame_ = frame.environment.shadows && shadowFbo_ != 0;
    // Nothing updates the map while shadows are off, so it has to be redrawn whole when they
    // return.
    if (!shadowsThisFrame_) shadowCache_.forget();
    if (shadowsThisFrame_) {
        // The eye looks down -z in view space; turned back into the world, whatever the handedness.
        glm::vec3 forward = glm::normalize(glm::vec3(invView * glm::vec4(0, 0, -1, 0)));
        const float radius = frame.environment.shadowRadius;
        // The box moves in steps of a sixteenth of its side, so the map's still part is kept
        // while the camera moves less than that.
        const ShadowFit fit = fitShadow(eye_, forward, frame.environment.lightDirection, radius, radius * 2.5f,
                                        shadowSize_, std::max(shadowSize_ / 16, 1));
        lightViewProj_ = fit.viewProj;
        shadowTexelMetres_ = fit.texelMetres;
    }
    // Must come after the fit, whose matrix and texel size it culls casters with, and before the
    // shadow pass, which draws from the buffer and batches it fills.
    buildInstances(frame, viewProj);
    if (shadowsThisFrame_) drawShadowMap(frame, lightViewProj_);

    gl::BindFramebuffer(GL_FRAMEBUFFER, !offscreen ? 0 : samples_ > 1 ? msaaFbo_ : sceneFbo_);
    if (offscreen) gl::Viewport(0, 0, targetWidth_, targetHeight_);
    else gl::Viewport(frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight);
    // Clear ignores the viewport but obeys the scissor, so without this a direct draw would wipe
    // the whole screen outside its viewport as well.
    gl::Enable(GL_SCISSOR_TEST);
    if (offscreen) gl::Scissor(0, 0, targetWidth_, targetHeight_);
    else gl::Scissor(frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight);
    // Clearing depth obeys the depth mask too; a mask left off would keep the old depth.
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    // Bound again for each frame, so the passes do not depend on what was left on these units
    // between frames.
    gl::ActiveTexture(GL_TEXTURE0 + kDetailUnit);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
    gl::ActiveTexture(GL_TEXTURE0);

    // Near to far, so the depth test turns hidden pixels away before they are shaded: the
    // parts, then the land behind them, the endless ground, and the sky last, at the far
    // plane, only where nothing else was drawn. What blends comes after, over all of it.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Uniforms stay with their program, so setting both here serves the opaque and the transparent
    // pass, and drawBatches merely switches between them.
    for (GLuint program : {meshApartProgram_, meshProgram_}) {
        gl::UseProgram(program);
        setMat4(program, "uViewProj", viewProj);
        setFrameUniforms(program, frame);
    }
    drawOpaqueMeshes();
    drawTerrains(frame, viewProj);
    if (frame.environment.drawGround) drawGround(frame, viewProj);
    drawSky(frame, viewProj);
    gl::UseProgram(meshProgram_);
    drawTransparentMeshes();
    // A software rasteriser gets the scene now; the screen reads it back, which waits for its
    // shading, so the caller's CPU work is done before that.
    if (flushTriangles_ > 0) gl::Flush();
    runMeanwhile();
    if (offscreen) {
        if (samples_ > 1) resolveMultisample(!frame.particles.empty());
        present(frame, true);
    }
    if (offscreen && !frame.particles.empty()) {
        // The puffs go over the smoothed picture on the screen, testing themselves against the
        // scene's depth (softly) read as a texture: the scene is finished by now (the edge pass
        // waited for it), so nothing waits again, and soft puffs need no smoothing.
        gl::ActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
        gl::BindTexture(GL_TEXTURE_2D, sceneDepth_);
        gl::ActiveTexture(GL_TEXTURE0);
    }
    // Soft only when offscreen, because only then is there a depth texture to read.
    drawParticles(frame, viewProj, offscreen);
    // From here the state is put back to plain defaults for whoever draws next.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
    if (offscreen) {
        // Unbound because sceneDepth_ may be the depth attachment of the next frame's scene, and
        // sampling a texture while drawing into it is undefined.
        gl::ActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        lastStats_ = stats_;
        handOverScreen();  // the edge pass and the puffs
    }
    lastSignature_ = sig;
    // Particles are drawn on the screen over the picture and not stored in it, so a frame that had
    // them cannot be shown again from the texture.
    lastReusable_ = offscreen && frame.particles.empty();

    // Terrains not drawn this frame (their level was switched off, or gone) free their buffers.
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        deleteMesh(it->second.mesh.vao, it->second.mesh.vbo, it->second.mesh.ibo);
        it = terrains_.erase(it);
    }
}

// Culls and sorts the parts and packs their instance data. instances_ holds the visible parts in
// draw order, then the still shadow casters, then the moving ones, and each Batch names a run in
// it by first and count. A part that is both seen and casting appears twice.
void GlRenderer::buildInstances(const FrameDesc& frame, const glm::mat4& viewProj) {
    const auto& items = frame.items;
    instances_.clear();
    batches_.clear();
    stillBatches_.clear();
    movingBatches_.clear();
    order_.clear();
    casters_.clear();
    std::vector<SortKey>& keys = keys_;
    // Parallel to items: order_ and casters_ hold item indices that also index keys. Entries of
    // skipped items are not refreshed, but no list refers to them.
    keys.resize(items.size());
    // Parts wholly off screen are left out; so are parts outside the sun's box from its pass,
    // and parts too small to cover a pixel (or a shadow texel). Small parts get coarser meshes.
    const Frustum view = frustumOf(viewProj);
    const Frustum sun = frustumOf(lightViewProj_);
    // Pixels a metre spans one metre in front of the eye.
    const float pixelsPerMetre = 0.5f * static_cast<float>(frame.viewportHeight) * frame.camera.projection[1][1];
    const float texelsPerMetre = shadowTexelMetres_ > 0.0f ? 1.0f / shadowTexelMetres_ : 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        float det = glm::determinant(glm::mat3(item.world));
        // Written as a negated comparison so that NaN, for which each comparison is false, is
        // skipped too. It also ensures the matrix can be inverted for the normals below.
        if (!(std::abs(det) > 1e-12f)) continue;  // collapsed to nothing (or NaN): nothing to draw
        const glm::vec3 centre = glm::vec3(item.world[3]);
        const float radius = boundingRadius(item.world, item.kind);
        const float round = detailRadius(item.world, item.kind);
        // View space looks down -z, so the sign is flipped to make depth positive in front of the
        // eye.
        const float depth = -(frame.camera.view * item.world[3]).z;
        SortKey& key = keys[i];
        key = {depth, det < 0, 0, 0, radius};
        if (sphereVisible(view, centre, radius)) {
            // Seen from the nearest point of its sphere, never closer than a centimetre.
            const float scale = pixelsPerMetre / std::max(depth - radius, 0.01f);
            // The size at the centre's depth, multiplied out to avoid a division. At 935 pixels
            // per metre, a radius of 0.02 m at 50 m covers about 0.37 pixels, and that is what the
            // limit is held against.
            if (radius * pixelsPerMetre >= kSmallestDrawnPixels * std::max(depth, 0.01f)) {
                key.detail = sameAtEveryDetail(item.kind) ? 0 : detailForPixels(round * scale);
                order_.push_back(i);
            }
        }
        // Tested apart from the camera's view, because a part off screen can still throw its
        // shadow into the picture.
        if (shadowsThisFrame_ && !item.transparent && radius * texelsPerMetre >= kSmallestDrawnPixels &&
            sphereVisible(sun, centre, radius)) {
            // Chosen by the map's texels and not by distance to the eye. The detail goes into the
            // caster's print, so one that followed the eye would make still casters look changed.
            key.shadowDetail = sameAtEveryDetail(item.kind) ? 0 : detailForPixels(round * texelsPerMetre);
            casters_.push_back(i);
        }
    }
    // Opaque first, grouped by mesh and winding, near to far within a group so the depth
    // test rejects hidden pixels early; then transparent, far to near.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const DrawItem& A = items[a];
        const DrawItem& B = items[b];
        if (A.transparent != B.transparent) return !A.transparent;
        // Blending needs the farthest first, so transparent parts are not grouped by mesh; they
        // share a batch only when neighbours happen to match.
        if (A.transparent) return keys[a].depth > keys[b].depth;
        // Surfaces shaded apart come after the other opaque ones, so drawBatches changes program
        // at most once within the opaque run.
        if (shadedApart(A.surface) != shadedApart(B.surface)) return !shadedApart(A.surface);
        if (A.kind != B.kind) return A.kind < B.kind;
        if (keys[a].detail != keys[b].detail) return keys[a].detail < keys[b].detail;
        if (keys[a].mirrored != keys[b].mirrored) return !keys[a].mirrored;
        return keys[a].depth < keys[b].depth;
    });
    // The sun's pass draws both faces, so only the mesh matters.
    std::sort(casters_.begin(), casters_.end(), [&](size_t a, size_t b) {
        if (items[a].kind != items[b].kind) return items[a].kind < items[b].kind;
        return keys[a].shadowDetail < keys[b].shadowDetail;
    });

    const auto addInstance = [&](const DrawItem& item) {
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.world), sizeof inst.model);
        // The inverse transpose keeps normals at right angles to their surface under uneven
        // scaling: a stretch by 2 along x scales the normal's x by 0.5. The result is not of unit
        // length.
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.world));
        std::memcpy(inst.normal, glm::value_ptr(normal), sizeof inst.normal);
        std::memcpy(inst.colour, glm::value_ptr(item.colour), sizeof inst.colour);
        // Passed as a float because the attribute is declared as one in bindInstanceAttributes.
        inst.surface = static_cast<float>(item.surface);
        instances_.push_back(inst);
    };
    // The size stands for no transparent part found yet. Sorting put those last, so the first one
    // found marks where they all begin.
    size_t firstTransparent = order_.size();
    for (size_t n = 0; n < order_.size(); ++n) {
        size_t i = order_[n];
        const DrawItem& item = items[i];
        if (item.transparent && firstTransparent == order_.size()) firstTransparent = n;
        addInstance(item);
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        // Forces a new batch at the first transparent part even if its mesh matches the one
        // before, so that no batch mixes both kinds and opaqueBatches_ can split the list cleanly.
        bool transparentRunStart = n == firstTransparent && item.transparent;
        const bool apart = shadedApart(item.surface);
        // Extends the last batch while mesh, detail, winding and program agree. Three matching
        // boxes followed by a sphere give runs with first 0, count 3 and first 3, count 1.
        if (last && !transparentRunStart && last->kind == item.kind && last->detail == keys[i].detail &&
            last->mirrored == keys[i].mirrored && last->apart == apart) {
            ++last->count;
        } else {
            batches_.push_back(
                {item.kind, keys[i].detail, item.kind == PrimitiveKind::Plane, keys[i].mirrored, apart, n, 1});
        }
    }
    // Counts the batches that start before the first transparent part; the opaque pass draws up to
    // here and the transparent pass from here on.
    opaqueBatches_ = 0;
    while (opaqueBatches_ < batches_.size() && batches_[opaqueBatches_].first < firstTransparent) ++opaqueBatches_;
    if (shadowsThisFrame_) {
        // What stands still is drawn into the sun's map only when the map is drawn again as a
        // whole, or where moving casters were last frame; moving casters are drawn each frame.
        casterPrints_.clear();
        for (size_t i : casters_) {
            const auto shape =
                static_cast<std::uint32_t>(items[i].kind) * 4u + static_cast<std::uint32_t>(keys[i].shadowDetail);
            // A print of the caster's mesh and exact transform. Colour and surface are left out as
            // they do not change a shadow. The shape number keeps kind and detail apart while
            // detail stays below 4: kind 3 with detail 2 gives 14.
            std::uint64_t h = std::uint64_t{0x9E3779B97F4A7C15u} ^ shape;
            const float* m = glm::value_ptr(items[i].world);
            for (int k = 0; k < 16; ++k) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, m + k, sizeof bits);
                h = (h ^ bits) * std::uint64_t{0x100000001B3u};
                h ^= h >> 29;
            }
            casterPrints_.push_back(h);
        }
        // The prints are in the order of casters_, and plan.still is read by that same index
        // below.
        const ShadowCasterCache::Plan& plan = shadowCache_.plan(casterPrints_, shadowBoxKey(frame));
        shadowRebuild_ = plan.rebuild;
        shadowPatch_ = plan.patch;
        // Narrows the sun's projection to the patch, used to cull what cannot reach it.
        shadowPatchViewProj_ = cropToTexels(lightViewProj_, shadowPatch_, shadowSize_);
        const Frustum patch = frustumOf(shadowPatchViewProj_);
        TexelRect moving;
        // Appends one instance and joins it to the last batch only if the mesh matches and the
        // instances are adjacent, since a batch can only draw one unbroken run.
        const auto add = [&](std::vector<Batch>& to, size_t i) {
            const size_t n = instances_.size();
            addInstance(items[i]);
            const int detail = keys[i].shadowDetail;
            if (!to.empty() && to.back().kind == items[i].kind && to.back().detail == detail &&
                to.back().first + to.back().count == n)
                ++to.back().count;
            else to.push_back({items[i].kind, detail, true, false, false, n, 1});
        };
        for (size_t c = 0; c < casters_.size(); ++c) {
            const size_t i = casters_[c];
            if (plan.still[c]) {
                // A rebuild needs all still casters, a patch only those touching it. Otherwise the
                // map still holds them and none is added.
                if (shadowRebuild_ ||
                    (!shadowPatch_.empty() && sphereVisible(patch, glm::vec3(items[i].world[3]), keys[i].radius)))
                    add(stillBatches_, i);
            } else {
                // Gathers the texels the moving casters cover now, which are handed to the cache
                // after the loops so that they can be restored once the casters have moved on.
                moving.add(sphereTexels(lightViewProj_, glm::vec3(items[i].world[3]), keys[i].radius, shadowSize_));
            }
        }
        // A second loop, so the moving instances follow all the still ones and their runs are not
        // broken up by them.
        for (size_t c = 0; c < casters_.size(); ++c)
            if (!plan.still[c]) add(movingBatches_, casters_[c]);
        shadowCache_.setMovingRect(moving);
    }
    // One upload serves the shadow, opaque and transparent passes, which read different parts of
    // the same buffer.
    if (!instances_.empty()) streamBuffer(instanceVbo_, instances_.data(), instances_.size() * sizeof(Instance));
}

// Levels other than 0 stay empty for kinds that look the same at every detail, so those are sent
// to level 0; other requests are clamped into range.
const GlRenderer::GpuMesh& GlRenderer::meshOf(PrimitiveKind kind, int detail) const {
    const size_t d = sameAtEveryDetail(kind) ? 0 : static_cast<size_t>(std::clamp(detail, 0, kDetailLevels - 1));
    return meshes_[static_cast<size_t>(kind)][d];
}

// Points the bound vertex array's instance attributes at instance number first, so an instanced
// draw, which counts from zero, begins there. The mesh's vertex array must be bound before the
// call.
void GlRenderer::bindInstanceAttributes(size_t first) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(Instance);
    const auto field = [base](size_t o) { return offset(base + o); };
    // A matrix attribute takes one location per column. Columns are four floats apart, so column 2
    // starts 32 bytes into model.
    for (GLuint c = 0; c < 4; ++c)
        gl::VertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                field(offsetof(Instance, model) + c * 4 * sizeof(float)));
    // Normal columns are packed three floats apart, 12 bytes, without padding.
    for (GLuint c = 0; c < 3; ++c)
        gl::VertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                field(offsetof(Instance, normal) + c * 3 * sizeof(float)));
    gl::VertexAttribPointer(kColourLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            field(offsetof(Instance, colour)));
    gl::VertexAttribPointer(kSurfaceLocation, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            field(offsetof(Instance, surface)));
}

// Casters are not included here: their prints tell the cache which of them changed, while this key
// covers what affects the map as a whole.
std::uint64_t GlRenderer::shadowBoxKey(const FrameDesc& frame) const {
    // The sun's box and the land it holds: when either changes, the whole map is drawn again.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(glm::value_ptr(lightViewProj_), sizeof(float) * 16);
    mix(&shadowSize_, sizeof shadowSize_);
    for (const TerrainDraw& t : frame.terrains) {
        mix(&t.key, sizeof t.key);
        mix(&t.version, sizeof t.version);
        mix(glm::value_ptr(t.world), sizeof(float) * 16);
    }
    return h;
}

// Brings the sun's depth map up to date with as little drawing as the plan from buildInstances
// allows: everything, or one patch plus the moving casters, or the moving casters alone, or
// nothing.
void GlRenderer::drawShadowMap(const FrameDesc& frame, const glm::mat4& lightViewProj) {
    const bool patch = !shadowRebuild_ && !shadowPatch_.empty();
    stats_.shadowRebuilt = shadowRebuild_;
    if (!shadowRebuild_ && !patch && movingBatches_.empty()) return;  // the map as it was is right
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Both faces cast, and a slope-scaled offset keeps lit faces from shadowing themselves.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Scaled by slope because a steep face changes depth more across one texel.
    gl::PolygonOffset(2.0f, 4.0f);
    gl::UseProgram(shadowProgram_);
    setMat4(shadowProgram_, "uLightViewProj", lightViewProj);
    const auto drawCasters = [this](const std::vector<Batch>& batches) {
        for (const Batch& b : batches) {
            const GpuMesh& mesh = meshOf(b.kind, b.detail);
            gl::BindVertexArray(mesh.vao);
            bindInstanceAttributes(b.first);
            gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                      static_cast<GLsizei>(b.count));
            ++stats_.drawCalls;
            // Three indices make a triangle, so a 36-index mesh drawn 10 times counts as 120.
            submitted(static_cast<long>(mesh.indexCount / 3) * static_cast<long>(b.count));
        }
    };
    if (shadowRebuild_ || patch) {
        // The still part: the whole map, or only the patch moving casters left last frame.
        if (patch) {
            // The scissor confines both the clear and the drawing to the patch, so the still depth
            // around it survives.
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(shadowPatch_.x0, shadowPatch_.y0, shadowPatch_.x1 - shadowPatch_.x0,
                        shadowPatch_.y1 - shadowPatch_.y0);
        }
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        drawCasters(stillBatches_);
        gl::UseProgram(shadowTerrainProgram_);
        setMat4(shadowTerrainProgram_, "uLightViewProj", lightViewProj);
        for (const TerrainDraw& t : frame.terrains) {
            GpuTerrain* g = terrainFor(t);
            if (!g) continue;
            setMat4(shadowTerrainProgram_, "uModel", t.world);
            // The cropped matrix is used for culling chunks only. The shader keeps the full one,
            // so the land falls on the same texels as when the whole map was drawn.
            drawTerrainChunks(*g, t.world, patch ? shadowPatchViewProj_ : lightViewProj);
        }
        // Off before the moving casters are drawn, as their new places may lie outside the patch.
        gl::Disable(GL_SCISSOR_TEST);
        gl::UseProgram(shadowProgram_);
    }
    // Drawn over the restored still part; the depth test keeps whichever surface is nearer the
    // sun.
    drawCasters(movingBatches_);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one triangle without buffers, after the opaque passes, so that covered pixels are rejected
// before they are shaded.
void GlRenderer::drawSky(const FrameDesc& frame, const glm::mat4& viewProj) {
    // At the far plane (z = w), passing only where the depth is still as cleared.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::UseProgram(skyProgram_);
    // Undoes view and projection together, which allows a point on the screen to be taken back to
    // a direction in the world.
    setMat4(skyProgram_, "uInvViewProj", glm::inverse(viewProj));
    setFrameUniforms(skyProgram_, frame);
    setVec3(skyProgram_, "uGroundColour", frame.environment.groundColour);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Draws the large flat quad at groundHeight. Culling is off, so it shows from either side and in a
// mirrored view.
void GlRenderer::drawGround(const FrameDesc& frame, const glm::mat4& viewProj) {
    gl::UseProgram(groundProgram_);
    setMat4(groundProgram_, "uViewProj", viewProj);
    gl::Uniform1f(at(groundProgram_, "uHeight"), frame.environment.groundHeight);
    setVec3(groundProgram_, "uGroundColour", frame.environment.groundColour);
    setFrameUniforms(groundProgram_, frame);
    // Pushed back in depth so the scene's own floors and terrain at the same height win.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushed back further than the terrain's 1 and 2, so land at the same height wins over the
    // ground plane.
    gl::PolygonOffset(2.0f, 8.0f);
    gl::BindVertexArray(groundVao_);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
    stats_.triangles += 2;
}

// Returns the GPU copy of a terrain, uploading it when its key is new or its version has changed,
// and marks it as used this frame. Gives null without a mesh or indices; the entry then stays
// unmarked and draw frees any buffers it had. Both the shadow and the main pass call it, and the
// second call finds the upload done.
GlRenderer::GpuTerrain* GlRenderer::terrainFor(const TerrainDraw& t) {
    if (!t.mesh || t.mesh->indices.empty()) return nullptr;
    GpuTerrain& g = terrains_[t.key];
    g.used = true;
    if (g.mesh.vao && g.version == t.version) return &g;
    // A changed version refills the existing buffers rather than making new ones.
    if (!g.mesh.vao) {
        gl::GenVertexArrays(1, &g.mesh.vao);
        gl::GenBuffers(1, &g.mesh.vbo);
        gl::GenBuffers(1, &g.mesh.ibo);
    }
    gl::BindVertexArray(g.mesh.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.mesh.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.mesh->vertices.size() * sizeof(TerrainVertex)),
                   t.mesh->vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(TerrainVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(TerrainVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(TerrainVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(TerrainVertex, colour)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(TerrainVertex, weights)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.mesh.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.mesh->indices.size() * sizeof(std::uint32_t)),
                   t.mesh->indices.data(), GL_STATIC_DRAW);
    g.mesh.indexCount = static_cast<GLsizei>(t.mesh->indices.size());
    g.chunks = t.mesh->chunks;
    // A mesh without chunks is treated as one chunk over all indices, with a box so large that
    // culling keeps it.
    if (g.chunks.empty())
        g.chunks.push_back(
            {0, static_cast<std::uint32_t>(t.mesh->indices.size()), glm::vec3{-1e30f}, glm::vec3{1e30f}});
    g.version = t.version;
    return &g;
}

// Draws the visible chunks, joining those whose indices follow on from each other. If the chunks
// starting at 0, 300 and 900 with 300 indices each are visible, it makes two draws: 0 with 600 and
// 900 with 300.
void GlRenderer::drawTerrainChunks(const GpuTerrain& g, const glm::mat4& world, const glm::mat4& viewProj) {
    // The planes in the terrain's own space, so the chunks' boxes are tested as they are.
    const Frustum seen = frustumOf(viewProj * world);
    gl::BindVertexArray(g.mesh.vao);
    const auto draw = [&](std::uint32_t first, std::uint32_t count) {
        // Reached by the first visible chunk, before any run exists, and at the end when no chunk
        // is visible.
        if (count == 0) return;
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                         offset(static_cast<size_t>(first) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        submitted(static_cast<long>(count / 3));
    };
    std::uint32_t runFirst = 0, runCount = 0;
    for (const TerrainChunk& c : g.chunks) {
        if (!boxVisible(seen, c.lo, c.hi)) continue;
        if (runCount > 0 && runFirst + runCount == c.firstIndex) {
            runCount += c.indexCount;
            continue;
        }
        // A gap in the indices ends the run, so it is drawn and a new one begins at this chunk.
        draw(runFirst, runCount);
        runFirst = c.firstIndex;
        runCount = c.indexCount;
    }
    // The loop draws a run only when the next one starts, so the last is still pending here.
    draw(runFirst, runCount);
}

void GlRenderer::drawTerrains(const FrameDesc& frame, const glm::mat4& viewProj) {
    if (frame.terrains.empty()) return;
    gl::UseProgram(terrainProgram_);
    setMat4(terrainProgram_, "uViewProj", viewProj);
    setFrameUniforms(terrainProgram_, frame);
    // The numbers of the detail layers, which init stored under these same Surface values.
    const float layers[4] = {static_cast<float>(Surface::Grass), static_cast<float>(Surface::Gravel),
                             static_cast<float>(Surface::Rock), static_cast<float>(Surface::Sand)};
    gl::Uniform4fv(at(terrainProgram_, "uLayers"), 1, layers);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // Drawn after the parts: pushed a hair back so a part lying flush on the land still wins.
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.0f, 2.0f);
    for (const TerrainDraw& t : frame.terrains) {
        GpuTerrain* g = terrainFor(t);
        if (!g) continue;
        setMat4(terrainProgram_, "uModel", t.world);
        const bool mirrored = glm::determinant(glm::mat3(t.world)) < 0;
        // A mirrored world matrix and a mirrored view each reverse the winding, and together they
        // cancel out: one alone gives clockwise, both or neither counter-clockwise.
        gl::FrontFace(mirrored != viewMirrored_ ? GL_CW : GL_CCW);
        drawTerrainChunks(*g, t.world, viewProj);
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

// Draws the first opaqueBatches_ batches. Their programs got the frame's uniforms in draw, so
// nothing is set here again.
void GlRenderer::drawOpaqueMeshes() {
    if (instances_.empty()) return;
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    drawBatches(0, opaqueBatches_);
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_CULL_FACE);
}

void GlRenderer::drawTransparentMeshes() {
    if (opaqueBatches_ >= batches_.size()) return;
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that it builds up as coverage: over an opaque pixel a puff of
    // alpha 0.3 leaves 0.3 + 1 * 0.7 = 1, where the colour factors would have lowered it.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);  // effects never hide what lies behind them
    drawBatches(opaqueBatches_, batches_.size());
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_CULL_FACE);
}

void GlRenderer::handOverScreen() {
    // A software rasteriser shades the screen's pass only once it is handed over: now, so it
    // runs while the caller bins what it draws over it (the UI), not after.
    if (flushTriangles_ > 0) gl::Flush();
}

// Counts triangles and flushes once enough have gathered since the last flush; a flushTriangles_
// of 0 or less turns that off. With a limit of 10000, two batches of 6000 flush after the second,
// and counting restarts at 0 rather than 2000.
void GlRenderer::submitted(long triangles) {
    stats_.triangles += triangles;
    if (flushTriangles_ <= 0) return;
    sinceFlush_ += triangles;
    if (sinceFlush_ < flushTriangles_) return;
    gl::Flush();
    sinceFlush_ = 0;
}

// Draws batches from up to but not including to. Depth mask and blending are left to the caller;
// culling and winding are set per batch and reset by the caller afterwards.
void GlRenderer::drawBatches(size_t from, size_t to) {
    // No real program is 0, so the first batch binds its own whatever was in use before.
    GLuint program = 0;
    for (size_t n = from; n < to; ++n) {
        const Batch& b = batches_[n];
        if (const GLuint want = b.apart ? meshApartProgram_ : meshProgram_; want != program) {
            program = want;
            gl::UseProgram(program);
        }
        const GpuMesh& mesh = meshOf(b.kind, b.detail);
        gl::BindVertexArray(mesh.vao);
        // Must follow the vertex array bind, since the pointers are stored in whichever array is
        // bound.
        bindInstanceAttributes(b.first);
        if (b.doubleSided) {
            gl::Disable(GL_CULL_FACE);
        } else {
            gl::Enable(GL_CULL_FACE);
            gl::CullFace(GL_BACK);
        }
        gl::FrontFace(b.mirrored != viewMirrored_ ? GL_CW : GL_CCW);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(b.count);
        submitted(static_cast<long>(mesh.indexCount / 3) * static_cast<long>(b.count));
    }
}

// Draws the particles as camera-facing quads, farthest first. It leaves the depth test as found:
// after present it is off, as the screen lacks the scene's depth and the texture is tested
// instead; when drawing directly it is still on.
void GlRenderer::drawParticles(const FrameDesc& frame, const glm::mat4& viewProj, bool soft) {
    const auto& particles = frame.particles;
    if (particles.empty()) return;
    // Reuses order_ as scratch space. By now the batches have been drawn, so the order of the
    // parts is no longer needed.
    order_.resize(particles.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Squared distance sorts the same as distance and saves the root.
    const auto distance2 = [&](size_t i) {
        glm::vec3 d = particles[i].position - eye_;
        return glm::dot(d, d);
    };
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return distance2(a) > distance2(b); });
    particleData_.clear();
    for (size_t i : order_) {
        const BillboardParticle& p = particles[i];
        // Twelve floats per particle in three groups of four: position and size, colour, then
        // spin, glow, seed and a filler. This must match the 48-byte stride and the offsets 0, 16
        // and 32 below.
        particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.colour.r,
                                                   p.colour.g, p.colour.b, p.colour.a, p.spin, p.glow, p.seed, 0.0f});
    }
    gl::BindVertexArray(particleVao_);
    streamBuffer(particleVbo_, particleData_.data(), particleData_.size() * sizeof(float));
    constexpr GLsizei stride = 12 * sizeof(float);
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, offset(4 * sizeof(float)));
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(8 * sizeof(float)));

    const glm::mat4& v = frame.camera.view;
    gl::UseProgram(particleProgram_);
    setMat4(particleProgram_, "uViewProj", viewProj);
    setFrameUniforms(particleProgram_, frame);
    // The rows of the view's rotation are the camera's right and up axes in the world, so quads
    // spanned by them face the screen. glm indexes by column first, hence v[0][0], v[1][0],
    // v[2][0] for one row.
    setVec3(particleProgram_, "uRight", {v[0][0], v[1][0], v[2][0]});
    setVec3(particleProgram_, "uUp", {v[0][1], v[1][1], v[2][1]});
    // The projection's depth terms turn a depth back into metres from the eye; its height term
    // gives the share of the screen a puff spans.
    const glm::mat4& p = frame.camera.projection;
    // For a usual perspective matrix the distance is p[3][2] / (ndc + p[2][2]), ndc being depth
    // from -1 to 1. With near 0.1 and far 100 the terms are about -0.2002 and -1.002, so ndc 1
    // gives 100 and ndc -1 gives 0.1.
    const float terms[4] = {soft ? 1.0f : 0.0f, p[3][2], p[2][2], p[1][1]};
    gl::Uniform4fv(at(particleProgram_, "uSoft"), 1, terms);
    // The scene's depth is the viewport's size; on the screen the viewport may start off the corner.
    gl::Uniform2f(at(particleProgram_, "uPictureOrigin"), static_cast<float>(frame.viewportX),
                  static_cast<float>(frame.viewportY));
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Puffs overlap and blend, so one must not write depth that would hide another.
    gl::DepthMask(GL_FALSE);
    // Four strip vertices per particle; the buffer holds per-particle data only, so the corners
    // have to come from the vertex index.
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(particles.size());
    stats_.triangles += 2 * static_cast<long>(particles.size());
}

}  // namespace tw::render
