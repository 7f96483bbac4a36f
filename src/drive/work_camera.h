// work_camera.h — a machine's working view: frames the tool and the thing it works on, seen
// from a set side of the machine, keeping out of rock and walls.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/same_bits.h"

class Camera;

// On a camera object that is a child of the machine. Each frame the camera looks at the middle
// between `Tool` and the nearest of `Work` (an entry's middle: its active children's, or its
// own place), from `viewFrom` (a direction in the machine's frame, turned with its heading
// only), far enough back that both fit the view with `margin` round them; it glides after a
// moving tool and comes in where a wall stands between it and its work.
//
// With `reach` 0 it only frames: something else shows and hides it (a task's working camera).
// With `reach` > 0 it takes over by itself: its Camera switches on once the machine has stood
// (almost) still with the tool within `reach` metres of its work, and off when it drives away
// or the tool leaves the work; the machine's own chase camera, of lower depth, shows then.
class WorkCamera : public Behaviour {
public:
    Ref<Object> Tool;
    std::vector<Ref<Object>> Work;
    glm::vec3 viewFrom{0.5f, 0.8f, -0.6f};
    float margin = 2.0f;       // m kept in view round the tool and the work
    float minDistance = 6.0f;  // m from the framed middle
    float followRate = 4.0f;   // 1/s: how quickly the view glides after the tool
    float radius = 0.3f;       // m: the camera's own size against the world
    float reach = 0.0f;        // m; 0: shown and hidden by others
    float stillSpeed = 0.6f;   // m/s: slower than this counts as standing
    float stillFor = 0.4f;     // s of standing before the view takes over

    void onEnable() override { snap_ = true; }
    void lateUpdate() override;

    bool framing() const { return framing_; }  // the view is the working one now
    // The point framed as the work: the nearest entry of Work to the tool (false: none active).
    bool workPoint(glm::vec3 tool, glm::vec3& out) const;

private:
    void switchOn(bool on);
    Camera* camera();
    glm::vec3 eye_{0.0f}, look_{0.0f};
    glm::vec3 lastMachine_{0.0f};
    float stillTime_ = 0.0f;
    bool snap_ = true;
    bool framing_ = false;
    bool seenMachine_ = false;

    // Its Camera, found once while it stays (the first a later search would find too).
    Ref<Camera> camera_;
    // The angle maths, kept with the bits each part was worked out from: a machine standing at
    // its work keeps its heading, and the view its field of view and settings.
    KeptResult<1, float> reachBack_;  // field of view: 1 / tan of half of it
    KeptResult<3, glm::quat> turn_;   // the machine's forward axis: the turn about up to its heading
    KeptResult<3, glm::vec3> from_;   // viewFrom: the direction it is seen from
    KeptResult<2, float> share_;      // frame time, follow rate: the share of the glide
};
