// report_recorder.h — a component that logs the physics reports it hears, for the component tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"

namespace physics::test {

// Logs "Hearer enter Other" where Other is the other collider's object.
struct ReportRecorder : Behaviour {
    explicit ReportRecorder(std::vector<std::string>& log) : log_(log) {}
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(Collider& other) override { note("hit", other); }
    void note(const char* what, Collider& other) {
        log_.push_back(object().name + " " + what + " " + other.object().name);
    }
    std::vector<std::string>& log_;
};

inline size_t count(const std::vector<std::string>& log, const std::string& line) {
    size_t n = 0;
    for (const auto& l : log) n += l == line;
    return n;
}

template <class C = BoxCollider>
C& addCollider(Object& o, bool trigger, glm::vec3 size = glm::vec3(1.0f)) {
    C& c = o.addComponent<C>();
    c.isTrigger = trigger;
    if constexpr (std::is_same_v<C, BoxCollider>) c.size = size;
    return c;
}

}  // namespace physics::test
