// camera.h — a view into the scene; the front end draws from the active camera with the highest depth.
#pragma once
#include "platform/core/behaviour.h"

class Camera : public Behaviour {
public:
    float depth = 0.0f;         // higher wins among enabled cameras
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 2000.0f;
};
