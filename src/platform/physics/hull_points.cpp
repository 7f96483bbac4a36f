#include "platform/physics/hull_points.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace physics {

namespace {

constexpr int kSegments = 12;  // facets around a round primitive's axis
constexpr float kPi = 3.14159265358979f;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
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

}  // namespace

std::vector<glm::vec3> primitiveHullPoints(const std::string& mesh) {
    const std::string m = lower(mesh);
    std::vector<glm::vec3> p;
    if (m == "box" || m == "cube") {
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) p.push_back({x, y, z});
    } else if (m == "cylinder") {
        ring(p, 0.5f, -0.5f);
        ring(p, 0.5f, 0.5f);
    } else if (m == "sphere") {
        dome(p, 0.5f, 0.0f, 1.0f);
        dome(p, 0.5f, 0.0f, -1.0f);
    } else if (m == "capsule") {
        dome(p, 0.5f, 0.5f, 1.0f);
        dome(p, 0.5f, -0.5f, -1.0f);
    } else if (m == "plane" || m == "quad") {
        p = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    } else if (m == "wedge") {
        // Full height at z = -0.5, down to the floor at z = +0.5.
        p = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
             {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    }
    return p;
}

glm::vec3 primitiveExtent(const std::string& mesh) {
    return lower(mesh) == "capsule" ? glm::vec3(1.0f, 2.0f, 1.0f) : glm::vec3(1.0f);
}

}  // namespace physics
