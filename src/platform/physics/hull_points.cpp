#include "platform/physics/hull_points.h"

#include <cctype>
#include <cmath>

namespace physics {

namespace {

constexpr int kSegments = 12;  // facets around a round primitive's axis
constexpr float kPi = 3.14159265358979f;

// Case-blind comparison without building a lowered copy (this runs every step).
bool is(const std::string& name, const char* word) {
    size_t i = 0;
    for (; word[i]; ++i)
        if (i >= name.size() || std::tolower(static_cast<unsigned char>(name[i])) != word[i]) return false;
    return i == name.size();
}

void ring(std::vector<glm::vec3>& out, float radius, float y) {
    for (int i = 0; i < kSegments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        out.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
}

// Rings of a half sphere of radius r around (0, cy, 0), bulging towards `dir` (+1 or -1).
void dome(std::vector<glm::vec3>& out, float r, float cy, float dir) {
    for (int k = 0; k < 3; ++k) {
        float a = 0.5f * kPi * static_cast<float>(k) / 3.0f;  // 0 (equator) .. 60 degrees
        ring(out, r * std::cos(a), cy + dir * r * std::sin(a));
    }
    out.push_back({0.0f, cy + dir * r, 0.0f});
}

std::vector<glm::vec3> makeCylinder() {
    std::vector<glm::vec3> p;
    ring(p, 0.5f, -0.5f);
    ring(p, 0.5f, 0.5f);
    return p;
}

std::vector<glm::vec3> makeRound(float halfGap) {  // sphere (gap 0) or capsule (gap 0.5)
    std::vector<glm::vec3> p;
    dome(p, 0.5f, halfGap, 1.0f);
    dome(p, 0.5f, -halfGap, -1.0f);
    return p;
}

const std::vector<glm::vec3>* table(const std::string& m) {
    static const std::vector<glm::vec3> box = {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f},
                                               {-0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                                               {0.5f, 0.5f, -0.5f},   {0.5f, 0.5f, 0.5f}};
    static const std::vector<glm::vec3> cylinder = makeCylinder();
    static const std::vector<glm::vec3> sphere = makeRound(0.0f);
    static const std::vector<glm::vec3> capsule = makeRound(0.5f);
    static const std::vector<glm::vec3> plane = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    // Full height at z = -0.5, down to the floor at z = +0.5.
    static const std::vector<glm::vec3> wedge = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                                 {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    if (is(m, "box") || is(m, "cube")) return &box;
    if (is(m, "cylinder")) return &cylinder;
    if (is(m, "sphere")) return &sphere;
    if (is(m, "capsule")) return &capsule;
    if (is(m, "plane") || is(m, "quad")) return &plane;
    if (is(m, "wedge")) return &wedge;
    return nullptr;
}

}  // namespace

bool primitiveHullPoints(const std::string& mesh, std::vector<glm::vec3>& out) {
    const std::vector<glm::vec3>* t = table(mesh);
    if (!t) return false;
    out.insert(out.end(), t->begin(), t->end());
    return true;
}

glm::vec3 primitiveExtent(const std::string& mesh) {
    return is(mesh, "capsule") ? glm::vec3(1.0f, 2.0f, 1.0f) : glm::vec3(1.0f);
}

}  // namespace physics
