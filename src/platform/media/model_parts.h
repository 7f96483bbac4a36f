// model_parts.h — what the window needs to pose and multiply drawn parts: wheels that turn,
// tracks that run, drums that spin, cables, parts that ride on a machine's working parts,
// and props repeated along a line or scattered over the land. Data only: nothing here runs
// in a frame, so play and the headless game never depend on them.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

// The drawn parts under this object ride on the machine's object named `follow` (a joint,
// an arm, a bucket): they are drawn as if this object were that one. Looked up among the
// descendants of this object's ancestors, nearest first.
class ModelPart : public Behaviour {
public:
    std::string follow;
};

// Turns about its own x axis as its machine rolls; a steering wheel also turns about y
// with the machine's turning.
class Wheel : public Behaviour {
public:
    float radius = 0.5f;  // metres
    bool steers = false;
    float wheelbase = 3.0f;  // metres from the steering axle to the fixed one
    float maxSteer = 30.0f;  // degrees
};

// A crawler track drawn as a loop of shoes around two end wheels; the shoes run with the
// machine's motion. The object sits at the loop's middle, the loop runs along z.
class TrackBelt : public Behaviour {
public:
    float length = 4.0f;  // metres between the end wheels' centres
    float height = 0.8f;  // metres, the end wheels' diameter
    float width = 0.5f;   // metres
    int links = 28;       // shoes around the loop
    glm::vec4 color{0.18f, 0.17f, 0.16f, 1.0f};
};

// Turns steadily about `axis` (its own frame): a mixer's drum, a fan.
class Spinner : public Behaviour {
public:
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float speed = 90.0f;  // degrees per game second
};

// A cable from this object down to the object named `to` (searched as ModelPart does).
class Cable : public Behaviour {
public:
    std::string to;
    float thickness = 0.05f;  // metres
    glm::vec4 color{0.15f, 0.15f, 0.15f, 1.0f};
};

// Draws this object's renderers and those under it `count` times. Along a line, copy i sits
// `step` × i from the object (its own frame); with an `area`, the copies are strewn over that
// x-by-z rectangle around the object. Each copy may be shifted, turned and sized at random,
// the same every run for the same `seed`, and set down on the terrain.
class Repeat : public Behaviour {
public:
    int count = 10;
    glm::vec3 step{0.0f, 0.0f, 1.0f};  // metres, line mode
    glm::vec2 area{0.0f};              // metres; non-zero: strewn over the area
    int seed = 1;
    glm::vec3 jitter{0.0f};    // metres, the most each copy is shifted per axis
    float yawJitter = 0.0f;    // degrees
    float scaleJitter = 0.0f;  // fraction, 0.2: from 0.8 to 1.2 times
    bool onGround = false;     // each copy stands on the terrain
    // Strewn copies only stand where the land lies between these heights (metres), so
    // trees keep off the flat working ground.
    float minHeight = -1000.0f;
    float maxHeight = 1000.0f;
};

// Kicks up dust behind its object while the object moves faster than `minSpeed`: under a
// machine's wheels or tracks on dirt, at a drill bit.
class DustTrail : public Behaviour {
public:
    float minSpeed = 1.0f;  // metres per second
    float rate = 10.0f;     // puffs per second at full speed
    float size = 1.2f;      // metres
    glm::vec4 color{0.62f, 0.54f, 0.42f, 0.55f};
};

// When the effect on the object named `blast` (searched as ModelPart does) starts a play, the
// window breaks the drawn parts under this object into pieces thrown out from `centre` (this
// object's frame): they tumble, bounce on the land, settle and sink away `clearAfter` game
// seconds later. The objects themselves stay as play left them; only the window stops drawing
// them from the blast on, so nothing in play ever meets a piece.
class Debris : public Behaviour {
public:
    std::string blast;
    glm::vec3 centre{0.0f};
    float push = 9.0f;        // m/s outwards at the centre
    float reach = 8.0f;       // metres from the centre where the push has halved
    int pieces = 4;           // pieces per drawn part
    float clearAfter = 8.0f;  // game seconds
};

// When this object is switched off while its parent is still shown (an obstacle knocked out
// of the way), the window blows a puff of dust where it stood.
class KnockPuff : public Behaviour {
public:
    float size = 1.2f;  // metres across a puff
    int count = 10;
    glm::vec4 color{0.62f, 0.55f, 0.45f, 0.6f};
};
