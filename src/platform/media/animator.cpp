#include "platform/media/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float d = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = glm::degrees(2.0f * std::acos(d));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

bool isSelf(const std::string& path) { return path.empty() || path == "."; }

}  // namespace

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

float Animator::weight(const AnimatorState& state) const {
    if (auto b = bools_.find(state.parameter); b != bools_.end()) return b->second ? 1.0f : 0.0f;
    auto f = floats_.find(state.parameter);
    if (f == floats_.end() || state.to == state.from) return 0.0f;
    return std::clamp((f->second - state.from) / (state.to - state.from), 0.0f, 1.0f);
}

void Animator::awake() { bindParts(); }

void Animator::bindParts() {
    // An animator made in code may get its states after it wakes; bind once it has some.
    if (bound_ || states.empty()) return;
    bound_ = true;
    for (const AnimatorState& s : states)
        for (const AnimatorPose& p : s.poses) {
            if (std::any_of(parts_.begin(), parts_.end(), [&](const Part& q) { return q.path == p.path; })) continue;
            Object* o = isSelf(p.path) ? &object() : object().findChild(p.path);
            if (!o) {
                engine().log().error("Animator: " + object().path() + ": no child \"" + p.path + "\" to pose");
                continue;
            }
            parts_.push_back({p.path, Ref<Object>(o), o->transform().localPosition, o->transform().localRotation});
        }
}

void Animator::target(const Part& part, const std::vector<float>& weights, glm::vec3& position,
                      glm::quat& rotation) const {
    position = part.restPosition;
    rotation = part.restRotation;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        const float w = weights[i];
        if (w <= 0.0f) continue;
        for (const AnimatorPose& p : s.poses) {
            if (p.path != part.path) continue;
            if (p.hasPosition) position = glm::mix(position, p.position, w);
            if (p.hasRotation) rotation = glm::slerp(rotation, quatFromEuler(p.rotation), w);
        }
    }
}

void Animator::step(float dt) {
    bindParts();
    weights_.clear();
    for (const AnimatorState& s : states) weights_.push_back(weight(s));
    for (const Part& part : parts_) {
        Object* o = part.object.get();
        if (!o) continue;
        glm::vec3 position;
        glm::quat rotation;
        target(part, weights_, position, rotation);
        Transform& t = o->transform();
        t.localPosition =
            dt < 0.0f || moveSpeed <= 0.0f ? position : moveTowards(t.localPosition, position, moveSpeed * dt);
        t.localRotation =
            dt < 0.0f || turnSpeed <= 0.0f ? rotation : rotateTowards(t.localRotation, rotation, turnSpeed * dt);
    }
}

void Animator::update() { step(engine().time().deltaTime); }

void Animator::snap() {
    step(-1.0f);  // a negative step means: all the way
}

std::string FieldCodec<AnimatorPose>::read(const nlohmann::json& j, AnimatorPose& v, const RefResolver& r) {
    if (!j.is_object()) return "expected a pose {\"path\", \"position\", \"rotation\"}";
    AnimatorPose out;
    for (std::string e : {readMember(j, "path", out.path, r), readMember(j, "position", out.position, r),
                          readMember(j, "rotation", out.rotation, r)})
        if (!e.empty()) return e;
    out.hasPosition = j.contains("position");
    out.hasRotation = j.contains("rotation");
    v = std::move(out);
    return {};
}

std::string FieldCodec<AnimatorState>::read(const nlohmann::json& j, AnimatorState& v, const RefResolver& r) {
    if (!j.is_object() || !j.contains("parameter")) return "expected a state {\"parameter\", \"poses\"}";
    AnimatorState out;
    for (std::string e : {readMember(j, "parameter", out.parameter, r), readMember(j, "from", out.from, r),
                          readMember(j, "to", out.to, r), readMember(j, "poses", out.poses, r)})
        if (!e.empty()) return e;
    v = std::move(out);
    return {};
}

REGISTER_COMPONENT(Animator) { FIELDS(states, moveSpeed, turnSpeed); }
