#include "scene_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_renderer.h"

namespace tw::render {

glm::mat4 viewFromPose(glm::vec3 position, glm::quat rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
}

void collectScene(Scene* scene, float aspect, SceneSnapshot& out) {
    out.items.clear();
    out.particles.clear();
    out.hasCamera = false;
    const Camera* best = nullptr;
    if (scene) scene->forEachObject([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
                DrawItem item;
                if (!primitiveKindFromName(mr->mesh, item.kind)) item.kind = PrimitiveKind::Box;
                item.world = o.transform().worldMatrix() * glm::scale(glm::mat4(1.0f), mr->size / primitiveExtent(item.kind));
                item.colour = mr->color;
                item.transparent = mr->color.a < 0.999f;
                if (mr->color.a > 0.0f) out.items.push_back(item);
            } else if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
                if (!best || cam->depth >= best->depth) best = cam;
            }
        }
    });

    if (best) {
        const Transform& t = best->transform();
        out.camera.view = viewFromPose(t.position(), t.rotation());
        float nearClip = std::max(best->nearClip, 0.01f);
        float farClip = std::max(best->farClip, nearClip * 2.0f);
        out.camera.projection = glm::perspective(glm::radians(std::clamp(best->fieldOfView, 1.0f, 179.0f)),
                                                 std::max(aspect, 0.01f), nearClip, farClip);
        out.hasCamera = true;
    } else {
        // Scenes without a camera (splash, menu) show the sky and ground behind their panels.
        out.camera.view = viewFromPose({0, 6, -20}, glm::quat(glm::radians(glm::vec3{12, 0, 0})));
        out.camera.projection = glm::perspective(glm::radians(60.0f), std::max(aspect, 0.01f), 0.3f, 2000.0f);
    }
}

}  // namespace tw::render
