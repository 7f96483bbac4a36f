/*
 * Plays a keyed clip by advancing a clock with game time and writing blended positions, scales and
 * rotations into the local poses of an object and its children. Enabling and updating both end in
 * sample(), which binds tracks to objects if that is still to be done, then blends each channel on
 * its own. Parts refer to tracks by index, so tracks must keep their order once bound. Blending
 * and length() rely on keys in time order, which the track reader enforces for loaded data.
 */
#include "platform/media/animation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

bool isSelf(const std::string& path) { return path.empty() || path == "."; }

// Summed frame times fall a hair short of a whole clip; that close counts as its end.
constexpr float kEndSlack = 1e-4f;

// The value of one channel at `t`: blended between the keys that carry it on either side,
// held at the nearest one outside them. False when no key carries the channel.
template <class Has, class Blend, class V>
bool channelAt(const std::vector<AnimationKey>& keys, float t, Has has, Blend blend, V& out) {
    // Keeps the last carrying key at or before `t` and the first one after it. Of two keys with
    // the same time the later in the list wins, so such a pair makes a jump.
    const AnimationKey* before = nullptr;
    const AnimationKey* after = nullptr;
    for (const AnimationKey& k : keys) {
        if (!has(k)) continue;
        if (k.time <= t) before = &k;
        else if (!after) after = &k;
    }
    if (!before && !after) return false;
    if (!before || !after) {
        // Going through `blend` with weight 0 gives a held rotation its conversion from Euler
        // angles too.
        out = blend(before ? *before : *after, before ? *before : *after, 0.0f);
        return true;
    }
    const float span = after->time - before->time;
    // Keys at 1 and 3 seconds with t = 1.5 give a weight of 0.5 / 2 = 0.25.
    out = blend(*before, *after, span > 0.0f ? (t - before->time) / span : 1.0f);
    return true;
}

}  // namespace

float Animation::length() const {
    float end = 0.0f;
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

void Animation::awake() { bindParts(); }

void Animation::bindParts() {
    // A clip made in code may get its tracks after it wakes; bind once it has some.
    if (bound_ || tracks.empty()) return;
    // Set before the lookups, so a missing child is logged once and not searched for again at each
    // sample().
    bound_ = true;
    for (const AnimationTrack& t : tracks) {
        Object* o = isSelf(t.path) ? &object() : object().findChild(t.path);
        if (!o) {
            engine().log().error("Animation: " + object().path() + ": no child \"" + t.path + "\" to move");
            continue;
        }
        parts_.push_back({static_cast<size_t>(&t - tracks.data()), Ref<Object>(o)});
    }
}

void Animation::onEnable() {
    time_ = 0.0f;
    playing_ = true;
    ended_ = false;
    ++plays_;
    sample(0.0f);
}

void Animation::update() {
    if (!playing_) return;
    const float end = length();
    time_ += engine().time().deltaTime;
    if (time_ >= end - kEndSlack) {
        // A clip of length 0 ends at its first update even with `loop` set, since fmod by 0 gives
        // NaN.
        if (loop && end > 0.0f) {
            // With end = 2, a time of 2.03 wraps to 0.03; 1.99995 restarts at 0, because fmod
            // would leave it at the old end.
            time_ = time_ >= end ? std::fmod(time_, end) : 0.0f;
        } else {
            time_ = end;
            playing_ = false;
            ended_ = true;
        }
    }
    sample(time_);
}

void Animation::sample(float seconds) {
    bindParts();
    const float t = std::clamp(seconds, 0.0f, length());
    for (const Part& part : parts_) {
        Object* o = part.object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        if (part.track >= tracks.size()) continue;
        const auto& keys = tracks[part.track].keys;
        // The pose field itself is passed as `out`, so the assignment marks the transform moved
        // only when the bits change. A channel no key carries stays as it is.
        channelAt(
            keys, t, [](const AnimationKey& k) { return k.hasPosition; },
            [](const AnimationKey& a, const AnimationKey& b, float w) { return glm::mix(a.position, b.position, w); },
            tr.localPosition);
        channelAt(
            keys, t, [](const AnimationKey& k) { return k.hasScale; },
            [](const AnimationKey& a, const AnimationKey& b, float w) { return glm::mix(a.scale, b.scale, w); },
            tr.localScale);
        channelAt(
            keys, t, [](const AnimationKey& k) { return k.hasRotation; },
            [](const AnimationKey& a, const AnimationKey& b, float w) {
                // About one axis, 350 and 10 degrees blend through 0, a turn of 20 degrees, not
                // back through 180.
                return glm::slerp(quatFromEuler(a.rotation), quatFromEuler(b.rotation), w);
            },
            tr.localRotation);
    }
}

std::string FieldCodec<AnimationKey>::read(const nlohmann::json& j, AnimationKey& v, const RefResolver& r) {
    if (!j.is_object() || !j.contains("time"))
        return "expected a key {\"time\", \"position\", \"rotation\", \"scale\"}";
    AnimationKey out;
    for (std::string e : {readMember(j, "time", out.time, r), readMember(j, "position", out.position, r),
                          readMember(j, "rotation", out.rotation, r), readMember(j, "scale", out.scale, r)})
        if (!e.empty()) return e;
    if (out.time < 0.0f) return "time: expected 0 or more seconds";
    // Presence decides, not the value: a written [0, 0, 0] is a real key for its channel.
    out.hasPosition = j.contains("position");
    out.hasRotation = j.contains("rotation");
    out.hasScale = j.contains("scale");
    v = out;
    return {};
}

std::string FieldCodec<AnimationTrack>::read(const nlohmann::json& j, AnimationTrack& v, const RefResolver& r) {
    if (!j.is_object() || !j.contains("keys")) return "expected a track {\"path\", \"keys\"}";
    AnimationTrack out;
    for (std::string e : {readMember(j, "path", out.path, r), readMember(j, "keys", out.keys, r)})
        if (!e.empty()) return e;
    // Equal times pass. Times 0, 2, 1 are refused, naming key 2 as counted from 0.
    for (size_t i = 1; i < out.keys.size(); ++i)
        if (out.keys[i].time < out.keys[i - 1].time)
            return "keys: key " + std::to_string(i) + " comes before the key ahead of it; keys go in time order";
    v = std::move(out);
    return {};
}

REGISTER_COMPONENT(Animation) { FIELDS(tracks, loop); }
