// scene_view.h — reads what the 3D pass draws from a scene: mesh renderers and the camera.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "gl_renderer.h"

class Scene;
class Terrain;

namespace tw::render {

struct SceneSnapshot {
    std::vector<DrawItem> items;
    std::vector<BillboardParticle> particles;
    std::vector<TerrainDraw> terrains;
    // Terrain meshes by component, rebuilt when a terrain's heights change; cleared with the scene.
    struct CachedTerrain {
        std::uint64_t version = 0;
        TerrainMeshData mesh;
    };
    std::unordered_map<const ::Terrain*, CachedTerrain> terrainMeshes;
    CameraView camera;
    bool hasCamera = false;  // false: no enabled camera, the default view is used
};

// Every active object with an enabled MeshRenderer or Terrain, seen from the active, enabled camera
// with the highest depth (the later one in hierarchy order on a tie). No scene: the default view.
void collectScene(Scene* scene, float aspect, SceneSnapshot& out);

// Our scenes are left-handed (x right, y up, z forward); GL's eye space looks down -z.
glm::mat4 viewFromPose(glm::vec3 position, glm::quat rotation);

}  // namespace tw::render
