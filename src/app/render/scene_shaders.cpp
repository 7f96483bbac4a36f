#include "scene_shaders.h"

namespace tw::render::shaders {

// Shared lighting: hemisphere ambient plus one directional light, then distance fog
// towards the horizon colour so far geometry melts into the sky.
#define TW_LIGHTING                                                              \
    "uniform vec3 uLightDir;\n"                                                  \
    "uniform vec3 uLightColour;\n"                                               \
    "uniform vec3 uAmbient;\n"                                                   \
    "uniform vec3 uGroundBounce;\n"                                              \
    "uniform vec3 uEye;\n"                                                       \
    "uniform vec3 uFogColour;\n"                                                 \
    "uniform vec2 uFog;\n"                                                       \
    "vec3 shade(vec3 albedo, vec3 n, vec3 world) {\n"                            \
    "    float diffuse = max(dot(n, -uLightDir), 0.0);\n"                        \
    "    vec3 hemi = mix(uGroundBounce, uAmbient, n.y * 0.5 + 0.5);\n"           \
    "    vec3 c = albedo * (hemi + uLightColour * diffuse);\n"                   \
    "    float f = clamp((length(world - uEye) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);\n" \
    "    return mix(c, uFogColour, f);\n"                                        \
    "}\n"

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColour;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColour = aColour;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = "in vec3 vNormal;\nin vec3 vWorld;\nin vec4 vColour;\nout vec4 fragColour;\n" TW_LIGHTING R"(
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    fragColour = vec4(shade(vColour.rgb, n, vWorld), vColour.a);
}
)";

// One triangle covering the screen; the fragment works out its view ray.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGroundColour;
uniform vec3 uLightDir;
out vec4 fragColour;
void main() {
    vec4 nearP = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    vec3 c = mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.55, dir.y));
    c = mix(c, uGroundColour * 0.9, smoothstep(0.0, -0.08, dir.y));
    float sun = max(dot(dir, -uLightDir), 0.0);
    c += vec3(1.0, 0.95, 0.8) * (pow(sun, 900.0) * 0.9 + pow(sun, 24.0) * 0.12);
    fragColour = vec4(c, 1.0);
}
)";

const char* const kGroundVertex = R"(
layout(location = 0) in vec2 aXZ;
uniform mat4 uViewProj;
uniform float uHeight;
out vec3 vWorld;
void main() {
    vWorld = vec3(aXZ.x, uHeight, aXZ.y);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// A faint two-scale tiling so motion over open ground reads.
const char* const kGroundFragment = "in vec3 vWorld;\nuniform vec3 uGroundColour;\nout vec4 fragColour;\n" TW_LIGHTING R"(
void main() {
    vec2 cell = floor(vWorld.xz / 4.0);
    vec2 big = floor(vWorld.xz / 20.0);
    float t = mod(cell.x + cell.y, 2.0) * 0.035 + mod(big.x + big.y, 2.0) * 0.03;
    fragColour = vec4(shade(uGroundColour * (0.97 - t), vec3(0.0, 1.0, 0.0), vWorld), 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    vec2 c = corners[gl_VertexID];
    vCorner = c;
    vColour = aColour;
    vec3 world = aCentreSize.xyz + (uRight * c.x + uUp * c.y) * (aCentreSize.w * 0.5);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float a = vColour.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
    if (a < 0.004) discard;
    fragColour = vec4(vColour.rgb, a);
}
)";

#undef TW_LIGHTING

}  // namespace tw::render::shaders
