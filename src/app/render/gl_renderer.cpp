#include "gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "scene_shaders.h"

namespace tw::render {
namespace {

constexpr float kGroundHalfSize = 3000.0f;  // metres; fog hides the edge long before it

// Instanced attribute locations as the mesh vertex shader declares them.
constexpr GLuint kModelLocation = 2, kNormalLocation = 6, kColourLocation = 9;

void setVec3(GLuint program, const char* name, glm::vec3 v) {
    gl::Uniform3fv(gl::GetUniformLocation(program, name), 1, glm::value_ptr(v));
}

void setMat4(GLuint program, const char* name, const glm::mat4& m) {
    gl::UniformMatrix4fv(gl::GetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void setLighting(GLuint program, const Environment& env, glm::vec3 eye) {
    setVec3(program, "uLightDir", glm::normalize(env.lightDirection));
    setVec3(program, "uLightColour", env.lightColour);
    setVec3(program, "uAmbient", env.ambient);
    setVec3(program, "uGroundBounce", env.groundBounce);
    setVec3(program, "uEye", eye);
    setVec3(program, "uFogColour", env.skyHorizon);
    gl::Uniform2f(gl::GetUniformLocation(program, "uFog"), env.fogStart, env.fogEnd);
}

// Orphans the buffer, then fills it, so the driver never waits on last frame's draws.
void streamBuffer(GLuint buffer, const void* data, size_t bytes) {
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlRenderer::~GlRenderer() { shutdown(); }

bool GlRenderer::init(ShaderDialect dialect, std::string* error) {
    shutdown();
    meshProgram_ = buildProgram(dialect, shaders::kMeshVertex, shaders::kMeshFragment, error);
    skyProgram_ = buildProgram(dialect, shaders::kSkyVertex, shaders::kSkyFragment, error);
    groundProgram_ = buildProgram(dialect, shaders::kGroundVertex, shaders::kGroundFragment, error);
    particleProgram_ = buildProgram(dialect, shaders::kParticleVertex, shaders::kParticleFragment, error);
    if (!meshProgram_ || !skyProgram_ || !groundProgram_ || !particleProgram_) {
        shutdown();
        return false;
    }

    gl::GenBuffers(1, &instanceVbo_);
    for (int k = 0; k < kPrimitiveKindCount; ++k) {
        MeshData data = makePrimitive(static_cast<PrimitiveKind>(k));
        GpuMesh& mesh = meshes_[static_cast<size_t>(k)];
        gl::GenVertexArrays(1, &mesh.vao);
        gl::GenBuffers(1, &mesh.vbo);
        gl::GenBuffers(1, &mesh.ibo);
        gl::BindVertexArray(mesh.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                       data.vertices.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                       data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        for (GLuint i = 0; i < 8; ++i) {
            gl::EnableVertexAttribArray(kModelLocation + i);
            gl::VertexAttribDivisor(kModelLocation + i, 1);
        }
    }

    gl::GenVertexArrays(1, &particleVao_);
    gl::GenBuffers(1, &particleVbo_);
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (GLuint i = 0; i < 2; ++i) {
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

    gl::GenVertexArrays(1, &emptyVao_);
    gl::BindVertexArray(0);
    return true;
}

void GlRenderer::shutdown() {
    if (!gl::DeleteProgram) return;  // never initialised
    for (GLuint* p : {&meshProgram_, &skyProgram_, &groundProgram_, &particleProgram_}) {
        if (*p) gl::DeleteProgram(*p);
        *p = 0;
    }
    for (GpuMesh& m : meshes_) {
        if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
        m = {};
    }
    for (GLuint* b : {&instanceVbo_, &particleVbo_, &groundVbo_}) {
        if (*b) gl::DeleteBuffers(1, b);
        *b = 0;
    }
    for (GLuint* a : {&particleVao_, &emptyVao_, &groundVao_}) {
        if (*a) gl::DeleteVertexArrays(1, a);
        *a = 0;
    }
}

void GlRenderer::draw(const FrameDesc& frame) {
    stats_ = {};
    if (!ready() || frame.viewportWidth <= 0 || frame.viewportHeight <= 0) return;
    gl::Viewport(frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(frame.viewportX, frame.viewportY, frame.viewportWidth, frame.viewportHeight);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);

    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    const glm::vec3 eye = glm::vec3(glm::inverse(frame.camera.view)[3]);
    drawSky(frame, viewProj);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    if (frame.environment.drawGround) drawGround(frame, viewProj, eye);
    drawMeshes(frame, viewProj, eye);
    drawParticles(frame, viewProj, eye);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
}

void GlRenderer::drawSky(const FrameDesc& frame, const glm::mat4& viewProj) {
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::UseProgram(skyProgram_);
    setMat4(skyProgram_, "uInvViewProj", glm::inverse(viewProj));
    setVec3(skyProgram_, "uSkyTop", frame.environment.skyTop);
    setVec3(skyProgram_, "uSkyHorizon", frame.environment.skyHorizon);
    setVec3(skyProgram_, "uGroundColour", frame.environment.groundColour);
    setVec3(skyProgram_, "uLightDir", glm::normalize(frame.environment.lightDirection));
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlRenderer::drawGround(const FrameDesc& frame, const glm::mat4& viewProj, glm::vec3 eye) {
    gl::UseProgram(groundProgram_);
    setMat4(groundProgram_, "uViewProj", viewProj);
    gl::Uniform1f(gl::GetUniformLocation(groundProgram_, "uHeight"), frame.environment.groundHeight);
    setVec3(groundProgram_, "uGroundColour", frame.environment.groundColour);
    setLighting(groundProgram_, frame.environment, eye);
    // Pushed back in depth so the scene's own floors at the same height win.
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(2.0f, 8.0f);
    gl::BindVertexArray(groundVao_);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
}

void GlRenderer::drawMeshes(const FrameDesc& frame, const glm::mat4& viewProj, glm::vec3 eye) {
    const auto& items = frame.items;
    instances_.clear();
    batches_.clear();
    order_.clear();

    std::vector<SortKey>& keys = keys_;
    keys.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        float det = glm::determinant(glm::mat3(items[i].world));
        if (!(std::abs(det) > 1e-12f)) continue;  // collapsed to nothing (or NaN): nothing to draw
        keys[i] = {-(frame.camera.view * items[i].world[3]).z, det < 0};
        order_.push_back(i);
    }
    // Opaque first, grouped by mesh and winding, near to far within a group so the depth
    // test rejects hidden pixels early; then transparent, far to near.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const DrawItem& A = items[a];
        const DrawItem& B = items[b];
        if (A.transparent != B.transparent) return !A.transparent;
        if (A.transparent) return keys[a].depth > keys[b].depth;
        if (A.kind != B.kind) return A.kind < B.kind;
        if (keys[a].mirrored != keys[b].mirrored) return !keys[a].mirrored;
        return keys[a].depth < keys[b].depth;
    });

    size_t firstTransparent = order_.size();
    for (size_t n = 0; n < order_.size(); ++n) {
        size_t i = order_[n];
        const DrawItem& item = items[i];
        if (item.transparent && firstTransparent == order_.size()) firstTransparent = n;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.world), sizeof inst.model);
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.world));
        std::memcpy(inst.normal, glm::value_ptr(normal), sizeof inst.normal);
        std::memcpy(inst.colour, glm::value_ptr(item.colour), sizeof inst.colour);
        instances_.push_back(inst);
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        bool transparentRunStart = n == firstTransparent && item.transparent;
        if (last && !transparentRunStart && last->kind == item.kind && last->mirrored == keys[i].mirrored) {
            ++last->count;
        } else {
            batches_.push_back({item.kind, item.kind == PrimitiveKind::Plane, keys[i].mirrored, n, 1});
        }
    }
    if (instances_.empty()) return;
    streamBuffer(instanceVbo_, instances_.data(), instances_.size() * sizeof(Instance));

    gl::UseProgram(meshProgram_);
    setMat4(meshProgram_, "uViewProj", viewProj);
    setLighting(meshProgram_, frame.environment, eye);

    size_t split = 0;
    while (split < batches_.size() && batches_[split].first < firstTransparent) ++split;
    // A left-handed scene is drawn through a view that flips z, which turns every winding round.
    viewMirrored_ = glm::determinant(glm::mat3(frame.camera.view)) < 0;
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    drawBatches(0, split);
    if (split < batches_.size()) {
        gl::Enable(GL_BLEND);
        gl::BlendEquation(GL_FUNC_ADD);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);  // effects never hide what lies behind them
        drawBatches(split, batches_.size());
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_CULL_FACE);
}

void GlRenderer::drawBatches(size_t from, size_t to) {
    for (size_t n = from; n < to; ++n) {
        const Batch& b = batches_[n];
        const GpuMesh& mesh = meshes_[static_cast<size_t>(b.kind)];
        gl::BindVertexArray(mesh.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t base = b.first * sizeof(Instance);
        const auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            gl::VertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                    at(offsetof(Instance, model) + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            gl::VertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                    at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
        gl::VertexAttribPointer(kColourLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, colour)));
        if (b.doubleSided) {
            gl::Disable(GL_CULL_FACE);
        } else {
            gl::Enable(GL_CULL_FACE);
            gl::CullFace(GL_BACK);
        }
        gl::FrontFace(b.mirrored != viewMirrored_ ? GL_CW : GL_CCW);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(b.count);
        stats_.triangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(b.count);
    }
}

void GlRenderer::drawParticles(const FrameDesc& frame, const glm::mat4& viewProj, glm::vec3 eye) {
    const auto& particles = frame.particles;
    if (particles.empty()) return;
    order_.resize(particles.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    const auto distance2 = [&](size_t i) {
        glm::vec3 d = particles[i].position - eye;
        return glm::dot(d, d);
    };
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return distance2(a) > distance2(b); });
    particleData_.clear();
    for (size_t i : order_) {
        const BillboardParticle& p = particles[i];
        particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.colour.r,
                                                   p.colour.g, p.colour.b, p.colour.a});
    }
    gl::BindVertexArray(particleVao_);
    streamBuffer(particleVbo_, particleData_.data(), particleData_.size() * sizeof(float));
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));

    const glm::mat4& v = frame.camera.view;
    gl::UseProgram(particleProgram_);
    setMat4(particleProgram_, "uViewProj", viewProj);
    setVec3(particleProgram_, "uRight", {v[0][0], v[1][0], v[2][0]});
    setVec3(particleProgram_, "uUp", {v[0][1], v[1][1], v[2][1]});
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(particles.size());
    stats_.triangles += 2 * static_cast<long>(particles.size());
}

}  // namespace tw::render
