/*
 * Poses an object and its children from named bool and float parameters. Each state turns its
 * parameter into a weight from 0 to 1, the weighted poses are layered over a part's rest pose to
 * make its target, and step() moves the part there at limited speeds. Setters only store a value
 * and raise a flag; the work waits for the next update() or snap(). The plan, the targets and the
 * last move are each kept until their own inputs change, so a new input must also be added to the
 * matching check.
 */
#include "platform/media/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/same_bits.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding above 1 from making
    // acos return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = glm::degrees(2.0f * std::acos(d));
    // Returning `to` itself lands exactly on the target, and the tiny-angle test keeps the
    // division below away from 0. With 90 degrees to go and 30 allowed, the slerp weight is 1/3.
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

bool isSelf(const std::string& path) { return path.empty() || path == "."; }

}  // namespace

void Animator::setBool(const std::string& name, bool value) {
    auto [it, added] = bools_.try_emplace(name, value);
    // A new name counts as a change even when false, because a bool hides a float of the same name
    // in weight().
    if (!added && it->second == value) return;
    it->second = value;
    parametersMoved_ = true;
}

void Animator::setFloat(const std::string& name, float value) {
    auto [it, added] = floats_.try_emplace(name, value);
    if (!added && sameBits(it->second, value)) return;
    it->second = value;
    parametersMoved_ = true;
}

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
    // An unset parameter weighs 0, and so does an empty range, which would otherwise divide by 0.
    if (f == floats_.end() || state.to == state.from) return 0.0f;
    // The range may run downwards: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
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
            Part part;
            part.path = p.path;
            part.object = Ref<Object>(o);
            // The rest pose is read at binding, before step() writes to the part, and is what the
            // part returns to when its weights are 0.
            part.restPosition = o->transform().localPosition;
            part.restRotation = o->transform().localRotation;
            parts_.push_back(std::move(part));
        }
}

void Animator::planPoses() {
    plannedWrites_ = states.writes();
    targetsKnown_ = false;
    for (Part& part : parts_) {
        part.poses.clear();
        // Poses are gathered in state order, which target() depends on, and Euler angles are
        // converted here once instead of at each blend.
        for (size_t i = 0; i < states.size(); ++i)
            for (const AnimatorPose& p : states[i].poses)
                if (p.path == part.path)
                    part.poses.push_back({i, p.hasPosition, p.hasRotation, p.position,
                                          p.hasRotation ? quatFromEuler(p.rotation) : glm::quat(1, 0, 0, 0)});
    }
}

void Animator::target(const Part& part, const std::vector<float>& weights, glm::vec3& position,
                      glm::quat& rotation) const {
    position = part.restPosition;
    rotation = part.restRotation;
    for (const PartPose& p : part.poses) {
        const float w = weights[p.state];
        if (w <= 0.0f) continue;
        // Each pose blends over the result so far, so later states dominate: from rest 0, a pose
        // at 10 and then one at 20, both with weight 0.5, give 5 and then 12.5. A weight of 1
        // replaces what came before.
        if (p.hasPosition) position = glm::mix(position, p.position, w);
        if (p.hasRotation) rotation = glm::slerp(rotation, p.rotation, w);
    }
}

void Animator::step(float dt) {
    bindParts();
    // Must come before the weights: a new plan clears `targetsKnown_`, which forces `weights_` to
    // be rebuilt to match the state indices that target() looks up.
    if (plannedWrites_ != states.writes()) planPoses();
    // The weights follow from `states` and the parameters only; the targets hold while no
    // weight moved.
    if (!targetsKnown_ || parametersMoved_) {
        weights_.clear();
        for (const AnimatorState& s : states) weights_.push_back(weight(s));
        parametersMoved_ = false;
        // A float that moves outside its clamped range changes no weight, so the targets stand.
        if (!targetsKnown_ || weights_ != targetWeights_) {
            for (Part& part : parts_) target(part, weights_, part.targetPosition, part.targetRotation);
            targetWeights_ = weights_;
            targetsKnown_ = true;
        }
    }
    for (Part& part : parts_) {
        Object* o = part.object.get();
        if (!o) continue;
        Transform& t = o->transform();
        Part::Move& m = part.move;
        // The current pose is among the inputs, so a part displaced by other code is worked out
        // afresh, while one at rest on its target reuses the kept result without acos or slerp.
        const bool same = m.known && sameBits(m.dt, dt) && sameBits(m.moveSpeed, moveSpeed) &&
                          sameBits(m.turnSpeed, turnSpeed) && sameBits(t.localPosition, m.fromPosition) &&
                          sameBits(t.localRotation, m.fromRotation) && sameBits(m.toPosition, part.targetPosition) &&
                          sameBits(m.toRotation, part.targetRotation);
        if (!same) {
            m = {true, dt, moveSpeed, turnSpeed, t.localPosition, t.localRotation, part.targetPosition,
                 part.targetRotation, {}, {}};
            const glm::vec3& position = part.targetPosition;
            const glm::quat& rotation = part.targetRotation;
            // A speed of 0 or less means no limit, so the part jumps to its target. At speed 2 and
            // dt 0.02 it may move 0.04.
            m.endPosition =
                dt < 0.0f || moveSpeed <= 0.0f ? position : moveTowards(t.localPosition, position, moveSpeed * dt);
            m.endRotation =
                dt < 0.0f || turnSpeed <= 0.0f ? rotation : rotateTowards(t.localRotation, rotation, turnSpeed * dt);
        }
        // Writing back the same bits is no move to the pose field, so a resting part is not listed
        // for the physics.
        t.localPosition = m.endPosition;
        t.localRotation = m.endRotation;
    }
}

void Animator::update() { step(engine().time().deltaTime); }

// Parameters set just before this call count, since step() refreshes the weights and targets
// first.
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

std::string FieldCodec<AnimatorStates>::read(const nlohmann::json& j, AnimatorStates& v, const RefResolver& r) {
    std::vector<AnimatorState> states;
    std::string e = FieldCodec<std::vector<AnimatorState>>::read(j, states, r);
    // Assigned only after the whole list was read without error, so a failed read leaves the old
    // states in place.
    if (e.empty()) v = std::move(states);
    return e;
}

REGISTER_COMPONENT(Animator) { FIELDS(states, moveSpeed, turnSpeed); }
