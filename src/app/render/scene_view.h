// scene_view.h — reads what the 3D pass draws from a scene: mesh renderers posed by their
// model parts, repeated props, terrain, effects (spawned into the window's own particles),
// the camera with its shake, and the blast's flash.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "debris_field.h"
#include "gl_renderer.h"
#include "particle_field.h"

class Scene;
class Object;
class Terrain;
class ParticleEffect;

namespace tw::render {

// A point the window points an edge arrow at when it is out of view.
struct ArrowMark {
    glm::vec3 point{0.0f};
    glm::vec4 colour{1.0f};
};

struct SceneSnapshot {
    std::vector<DrawItem> items;
    std::vector<ArrowMark> arrows;
    std::vector<BillboardParticle> particles;
    std::vector<TerrainDraw> terrains;
    CameraView camera;
    bool hasCamera = false;  // false: no enabled camera, the default view is used
    float flash = 0.0f;      // extra light of a blast this frame
};

// Keeps what moving parts and effects need from frame to frame (wheel turns, last
// positions, effects already seen); forget() it when the scene goes.
class SceneView {
public:
    // Every active object with an enabled MeshRenderer or Terrain, seen from the active,
    // enabled camera with the highest depth (the later one in hierarchy order on a tie).
    // `dt`: game seconds since the last call (0 while paused); `time`: game seconds.
    // No scene: the default view.
    void collect(Scene* scene, float aspect, float dt, double time, SceneSnapshot& out);
    void forget();
    const ParticleField& particles() const { return field_; }
    const DebrisField& debris() const { return debris_; }

private:
    struct Walk;
    struct CachedTerrain {
        std::uint64_t version = 0;
        TerrainMeshData mesh;
    };
    struct Motion {  // a moving part's last place and its turn so far
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        float angle = 0.0f;  // radians rolled, or metres run for a track
        float steer = 0.0f;  // degrees
        bool seen = false;
    };
    struct EffectState {
        int plays = 0;
        float carry = 0.0f;    // spray puffs owed to the next frame
        float elapsed = 0.0f;  // into the play when last seen
    };
    struct DebrisState {
        int plays = 0;        // the blast's plays when first seen
        bool broken = false;  // the parts are pieces now
    };
    struct PuffWatch {  // an object that puffs when switched off, as last seen
        glm::vec3 position{0.0f};
        std::uint64_t frame = 0;
        float size = 1.0f;
        int count = 0;
        glm::vec4 colour{1.0f};
    };
    struct RepeatCopies {
        std::uint64_t terrainVersion = ~0ull;
        std::vector<glm::mat4> copies;  // in the repeat object's frame
    };

    void visit(Walk& w, Object& o, const glm::mat4& parentWorld, bool modelled);
    void emit(const ParticleEffect& fx, const glm::mat4& world, float dt);
    void blowPuff(const PuffWatch& at);
    float groundAt(glm::vec2 xz) const;

    std::unordered_map<const ::Terrain*, CachedTerrain> terrainMeshes_;
    std::unordered_map<const void*, Motion> motion_;
    std::unordered_map<const ::ParticleEffect*, EffectState> effects_;
    std::unordered_map<const void*, RepeatCopies> repeats_;
    std::unordered_map<const void*, Object*> links_;  // model parts and cables to their targets
    std::vector<const ::Terrain*> liveTerrains_;
    std::unordered_map<const void*, DebrisState> debrisStates_;
    std::unordered_map<const Object*, PuffWatch> puffs_;
    std::uint64_t frame_ = 0;
    ParticleField field_;
    DebrisField debris_;
    float shake_ = 0.0f;  // metres, dying away
    float flash_ = 0.0f;
    float time_ = 0.0f;
};

// Our scenes are left-handed (x right, y up, z forward); GL's eye space looks down -z.
glm::mat4 viewFromPose(glm::vec3 position, glm::quat rotation);

}  // namespace tw::render
