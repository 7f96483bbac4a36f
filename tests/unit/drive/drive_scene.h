// drive_scene.h — a flat ground and one machine on a rigid body, for the drive layer's tests.
#pragma once
#include <gtest/gtest.h>

#include "drive/body_motion.h"
#include "drive/drive_input.h"
#include "drive/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"

namespace drive::test {

inline Object& addMachine(Scene& s, const std::string& name, glm::vec3 at, bool kinematic = false) {
    Object& m = s.createObject(name);
    m.transform().localPosition = at;
    auto& rb = m.addComponent<RigidBody>();
    rb.mass = 5000.0f;
    rb.freezeRotation = true;
    rb.isKinematic = kinematic;
    auto& box = m.addComponent<BoxCollider>();
    box.size = {3.0f, 1.5f, 4.5f};
    box.center = {0.0f, 0.75f, 0.0f};
    m.addComponent<VehicleController>();
    return m;
}

inline void addGround(Scene& s) {
    Object& g = s.createObject("Ground");
    g.transform().localPosition = {0.0f, -0.5f, 0.0f};
    g.addComponent<BoxCollider>().size = {400.0f, 1.0f, 400.0f};
}

// One machine on the ground, at rest at the origin facing +z.
struct MachineOnGround {
    Object* machine = nullptr;
    TestWorld world{[this](Scene& s) {
        addGround(s);
        machine = &addMachine(s, "Machine", {0.0f, 0.02f, 0.0f});
    }};
    VehicleController& vehicle() { return *machine->getComponent<VehicleController>(); }
    RigidBody& body() { return *machine->getComponent<RigidBody>(); }
    glm::vec3 position() { return machine->transform().position(); }
    float heading() { return vehicle().heading(); }
    // Holds the given input for `seconds` (the drive input would write it every frame).
    void drive(float throttle, float brake, float steer, float seconds) {
        const int n = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) {
            vehicle().throttle = throttle;
            vehicle().brake = brake;
            vehicle().steer = steer;
            world.frames(1);
        }
    }
};

}  // namespace drive::test
