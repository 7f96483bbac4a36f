// pointers_controller.h — the excavator and front-loader controls: one command code for the
// whole game, and the followers that move their parts while their code is current.
#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/content/field_codec.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Writes the code of the pressed control into `counter`; each control's release calls
// stopPostion. The code returns to 0 when a controller first becomes active, and it does not
// outlive the controller's scene: followers read it through code(), which finds the
// controller gone after a scene load and clears the code, so a level without these controls
// never inherits a movement left running.
class PointersController : public Behaviour {
public:
    // The current command code, 0 = nothing moves.
    static int32_t counter;
    // The code the followers act on: `counter`, or 0 (and `counter` cleared) when the
    // controller that wrote it is gone.
    static int32_t code();

    void awake() override;

    void stopPostion() { counter = 0; }
    void frontBucketUpContinue() { counter = 1; }
    void frontBucketDownContinue() { counter = 2; }
    void frontBucketUpTiltContinue() { counter = 3; }
    void frontBucketDownTiltContinue() { counter = 4; }
    void frontBucketOpen() { counter = 5; }
    void frontBucketClose() { counter = 6; }
    void ExcivatorOpen() { counter = 7; }
    void ExcivatorClose() { counter = 8; }
    void ExcivatorOpen1() { counter = 9; }
    void ExcivatorClose1() { counter = 10; }
    void ExcivatorOpen2() { counter = 11; }
    void ExcivatorClose2() { counter = 12; }
    void ExcivatorOpen3() { counter = 13; }
    void ExcivatorClose3() { counter = 14; }

private:
    static Ref<PointersController> live_;  // the controller of the loaded scene
};

namespace pointer_angles {

// The angle equal to `a` (mod 360) that is compared with the limits [lo, hi]: inside them
// when one is, else the one nearest their middle. Engine angles read back in [0, 360), and
// limits may be written as -30..30, so a part at 350 is at -10 for them.
float intoRange(float a, float lo, float hi);
// `a` folded into [0, 360).
float wrap360(float a);

}  // namespace pointer_angles

// A part turned about one axis chosen in the scene: codes 5/6 about z, 7/8 about x, 9/10
// about y. Runs on the frame loop; `speed` is degrees per game second.
class RotatePos1A : public Behaviour {
public:
    enum RotAxis : int32_t { XAxis = 0, YAxis = 1, ZAxis = 2 };

    float speed = 30.0f;                     // degrees per game second
    float minValue = 0.0f, maxValue = 0.0f;  // limits of the chosen angle, degrees
    Ref<Object> target;                      // the part turned
    RotAxis myRotAxis = XAxis;

    void awake() override;
    void update() override;

private:
    glm::vec3 myRotation{0.0f};  // held local Euler angles of target, degrees
};

// The front loader's lifting arm and bucket plate (codes 1 to 4). Frame loop; speeds are
// degrees per game second. Only the z angles change, and the held angles are written in
// every frame.
class RotatePos1C : public Behaviour {
public:
    Ref<Object> arm, plate;
    float armSpeed = 20.0f, plateSpeed = 30.0f;  // degrees per game second
    float minArmAngle = 0.0f, maxArmAngle = 0.0f;
    float minPlateAngle = 0.0f, maxPlateAngle = 0.0f;

    void awake() override;
    void update() override;

private:
    glm::vec3 armRot{0.0f}, plateRot{0.0f};  // held local Euler angles, degrees
};

// The excavator bucket (codes 11 and 12); on the x axis it also tells whether the bucket is
// in its loaded pose (x from 290 to 350 degrees). Frame loop; degrees per game second.
class RotatePosZ : public Behaviour {
public:
    using RotAxis = RotatePos1A::RotAxis;
    static constexpr float kLoadedFrom = 290.0f, kLoadedTo = 350.0f;  // degrees

    // True from the move into the loaded pose until the bucket goes back below 290.
    static bool ExcivatorBucket;

    float speed = 30.0f;
    float minValue = 0.0f, maxValue = 0.0f;
    Ref<Object> target;
    RotAxis myRotAxis = RotatePos1A::XAxis;

    void awake() override;
    void update() override;

private:
    glm::vec3 myRotation{0.0f};
};

// A part sliding between two local positions (codes 13 and 14). Frame loop; `speed` is
// metres per game second.
class MovePosA : public Behaviour {
public:
    Ref<Object> target;
    float speed = 1.0f;
    glm::vec3 forwardPos{0.0f}, rearPos{0.0f};  // in target's parent space

    void update() override;
};

// Scene form: "XAxis", "YAxis", "ZAxis" or 0, 1, 2.
template <>
struct FieldCodec<RotatePos1A::RotAxis> {
    static std::string read(const nlohmann::json& j, RotatePos1A::RotAxis& v, const RefResolver&) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s == "XAxis") v = RotatePos1A::XAxis;
            else if (s == "YAxis") v = RotatePos1A::YAxis;
            else if (s == "ZAxis") v = RotatePos1A::ZAxis;
            else return "expected \"XAxis\", \"YAxis\" or \"ZAxis\"";
            return {};
        }
        if (j.is_number_integer()) {
            const int n = j.get<int>();
            if (n < 0 || n > 2) return "expected an axis 0, 1 or 2";
            v = static_cast<RotatePos1A::RotAxis>(n);
            return {};
        }
        return "expected an axis name";
    }
};
