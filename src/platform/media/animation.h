// animation.h — a clip of poses over time that plays from its start each time the component is enabled.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// One pose of a part at a moment of the clip. Scene form:
//   {"time": 2.5, "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": [1, 0.2, 1]}
// A key without "position", "rotation" or "scale" leaves that channel to the other keys.
struct AnimationKey {
    float time = 0.0f;         // game seconds from the start of the clip
    glm::vec3 position{0.0f};  // local position, metres
    glm::vec3 rotation{0.0f};  // local Euler angles, degrees
    glm::vec3 scale{1.0f};     // local scale
    bool hasPosition = false;
    bool hasRotation = false;
    bool hasScale = false;
};

// The keys of one part: {"path": "Model/Drum", "keys": [...]}. Between two keys a channel is
// blended linearly (rotations along the shorter arc); before its first key and after its
// last it holds that key's value.
struct AnimationTrack {
    std::string path;  // child object path from the animation's object; "" or "." is itself
    std::vector<AnimationKey> keys;
};

// Runs on the frame loop in game time: at time scale 0 the clip holds its pose. Enabling the
// component (or activating its object) starts the clip from 0 and puts the parts in their
// first pose at once; the clip ends at its last key and the parts keep the last pose.
// Disabling stops it where it is. A component that must wait for its cue starts disabled.
class Animation : public Behaviour {
public:
    std::vector<AnimationTrack> tracks;
    bool loop = false;  // start over at the end instead of stopping

    float length() const;                 // game seconds: the time of the last key
    float time() const { return time_; }  // game seconds into the clip
    bool isPlaying() const { return playing_; }
    bool ended() const { return ended_; }  // reached its end since it was last started
    int plays() const { return plays_; }   // how often it has been started

    void awake() override;
    void onEnable() override;
    void onDisable() override { playing_ = false; }
    void update() override;

    // Puts every part in its pose at `seconds` into the clip (clamped to the clip).
    void sample(float seconds);

private:
    struct Part {
        size_t track = 0;  // index into tracks
        Ref<Object> object;
    };
    void bindParts();

    std::vector<Part> parts_;
    bool bound_ = false;
    float time_ = 0.0f;
    bool playing_ = false;
    bool ended_ = false;
    int plays_ = 0;
};

template <>
struct FieldCodec<AnimationKey> {
    static std::string read(const nlohmann::json& j, AnimationKey& v, const RefResolver& r);
};

template <>
struct FieldCodec<AnimationTrack> {
    static std::string read(const nlohmann::json& j, AnimationTrack& v, const RefResolver& r);
};
