// animator.h — a small animation state machine: bool and float parameters that pose child objects.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Where one part should be when its state is fully on. Scene form:
//   {"path": "Arm/Hand", "position": [0, 1, 0], "rotation": [30, 0, 0]}
// A pose without "position" (or "rotation") leaves that of the part as it rests.
struct AnimatorPose {
    std::string path;          // child object path from the animator's object; "" or "." is itself
    glm::vec3 position{0.0f};  // local position target, metres
    glm::vec3 rotation{0.0f};  // local Euler target, degrees
    bool hasPosition = false;
    bool hasRotation = false;
    bool operator==(const AnimatorPose&) const = default;
};

// The poses one parameter drives. A bool parameter turns the state fully on or off; a float
// parameter blends from the rest pose (value `from`) to the poses (value `to`).
struct AnimatorState {
    std::string parameter;  // e.g. "Sit", "Hand"
    float from = 0.0f;
    float to = 1.0f;
    std::vector<AnimatorPose> poses;
    bool operator==(const AnimatorState&) const = default;
};

// An animator's states as scene data or code give them: written only whole
// (`anim->states = {...}`) and read like a vector. Each write is counted, so the animator plans its
// poses again after a write instead of comparing the states with the planned ones every frame.
class AnimatorStates {
public:
    AnimatorStates& operator=(std::vector<AnimatorState> states) {
        list_ = std::move(states);
        ++writes_;
        return *this;
    }
    AnimatorStates& operator=(std::initializer_list<AnimatorState> states) {
        return *this = std::vector<AnimatorState>(states);
    }
    const std::vector<AnimatorState>& list() const { return list_; }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const AnimatorState& operator[](size_t i) const { return list_[i]; }
    std::vector<AnimatorState>::const_iterator begin() const { return list_.begin(); }
    std::vector<AnimatorState>::const_iterator end() const { return list_.end(); }
    std::uint64_t writes() const { return writes_; }

private:
    std::vector<AnimatorState> list_;
    std::uint64_t writes_ = 0;
};

// Runs on the frame loop: parts move toward their targets by game time, so at time scale 0
// they hold still. Rest poses are read from the scene when the animator first wakes.
class Animator : public Behaviour {
public:
    AnimatorStates states;  // later states blend over earlier ones
    float moveSpeed = 2.0f;             // metres per game second; 0 or less: jump to the target
    float turnSpeed = 180.0f;           // degrees per game second; 0 or less: jump to the target

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    // How far the state of `parameter` is on, 0..1 (0 when no parameter of that name is set).
    float weight(const AnimatorState& state) const;

    void awake() override;
    void update() override;
    // Puts every part at its target at once.
    void snap();

private:
    // One pose of one state, as it applies to a part (its rotation made once).
    struct PartPose {
        size_t state;
        bool hasPosition, hasRotation;
        glm::vec3 position;
        glm::quat rotation;
    };
    struct Part {
        std::string path;
        Ref<Object> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<PartPose> poses;  // in state order, then pose order
        // The target for the weights of the last step.
        glm::vec3 targetPosition{0.0f};
        glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The last move toward the target: what it was worked out from and where it left the
        // part. The same inputs (a part at rest on its target) give the same place again.
        struct Move {
            bool known = false;
            float dt = 0.0f, moveSpeed = 0.0f, turnSpeed = 0.0f;
            glm::vec3 fromPosition{0.0f};
            glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
            glm::vec3 toPosition{0.0f};
            glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
            glm::vec3 endPosition{0.0f};
            glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
        } move;
    };
    void bindParts();
    // Each part's poses, from `states` as they are now (after their last write).
    void planPoses();
    // The part's target for `weights` (each state's weight, found once a step for every part).
    void target(const Part& part, const std::vector<float>& weights, glm::vec3& position, glm::quat& rotation) const;
    void step(float dt);

    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, float> floats_;
    std::vector<Part> parts_;  // one per distinct pose path
    std::vector<float> weights_;
    // What the parts' poses and targets were made from: `states` (by its count of writes) and
    // the weights then.
    std::uint64_t plannedWrites_ = ~std::uint64_t{0};
    std::vector<float> targetWeights_;
    bool targetsKnown_ = false;
    // A parameter was set to something new since the weights were last found: until then (and
    // while `states` stay as planned) they are what they were.
    bool parametersMoved_ = true;
    bool bound_ = false;
};

template <>
struct FieldCodec<AnimatorPose> {
    static std::string read(const nlohmann::json& j, AnimatorPose& v, const RefResolver& r);
};

template <>
struct FieldCodec<AnimatorState> {
    static std::string read(const nlohmann::json& j, AnimatorState& v, const RefResolver& r);
};

template <>
struct FieldCodec<AnimatorStates> {
    static std::string read(const nlohmann::json& j, AnimatorStates& v, const RefResolver& r);
};
