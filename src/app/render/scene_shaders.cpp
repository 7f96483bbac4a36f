/*
 * Supplies the GLSL text for the scene's passes as C strings, with one copy of the lighting and
 * detail functions pasted into the bodies that need them by joining adjacent string literals. The
 * shadow bodies lay down depth from the sun, and the lit bodies project each point with the same
 * uLightViewProj and compare against that depth in shadowAt. Colours are brought to linear light,
 * lit, fogged and tone mapped while the scene is drawn, so particles blend, and the post pass
 * compares brightness, in display-encoded values. A vertex body's outputs must match the inputs of
 * its fragment body in name, type and flat qualifier, or the program won't link.
 */
#include "scene_shaders.h"

#include "surfaces.h"

namespace tw::render::shaders {

// Shared lighting, in linear light: hemisphere ambient with an occlusion term, one sun with a
// filtered shadow map and a roughness-driven highlight, then fog towards the sky's horizon
// colour, exposure, a filmic tone map and the display's gamma. The sky runs the same tail,
// so the fog meets it without a seam.
#define TW_LIGHTING                                                                                            \
    "uniform vec3 uLightDir;\n"                                                                                \
    "uniform vec3 uSun;\n"                                                                                     \
    "uniform vec3 uSkyAmbient;\n"                                                                              \
    "uniform vec3 uGroundAmbient;\n"                                                                           \
    "uniform vec3 uEye;\n"                                                                                     \
    "uniform vec3 uFogColour;\n"                                                                               \
    "uniform vec2 uFog;\n"                                                                                     \
    "uniform float uExposure;\n"                                                                               \
    "uniform highp sampler2DShadow uShadowMap;\n"                                                              \
    "uniform vec2 uShadowTexel;\n"                                                                             \
    "uniform float uShadowNear;\n" \
    "vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }\n"                                    \
    "float shadowAt(vec4 sp, vec3 world) {\n"                                                                              \
    "    if (uShadowTexel.y <= 0.0) return 1.0;\n"                                                             \
    "    vec3 p = sp.xyz / sp.w * 0.5 + 0.5;\n"                                                                \
    "    vec2 edge = min(p.xy, 1.0 - p.xy);\n"                                                                 \
    "    float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);\n"                                          \
    "    if (fade <= 0.0 || p.z >= 1.0) return 1.0;\n"                                                         \
    "    vec3 e = world - uEye;\n" \
    "#ifdef TW_SOFTWARE_RASTERIZER\n" \
    "    // Both sides of a branch run for every pixel here: four reads, drawn together far off.\n" \
    "    vec2 t = vec2(uShadowTexel.x) * (dot(e, e) > uShadowNear ? 0.0 : 0.75);\n" \
    "#else\n" \
    "    if (dot(e, e) > uShadowNear) return mix(1.0, texture(uShadowMap, p), fade);\n" \
    "    vec2 t = vec2(uShadowTexel.x) * 0.75;\n"                                                              \
    "#endif\n" \
    "    float s = texture(uShadowMap, vec3(p.xy + vec2(-t.x, -t.y), p.z));\n"                                 \
    "    s += texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z));\n"                                       \
    "    s += texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z));\n"                                       \
    "    s += texture(uShadowMap, vec3(p.xy + vec2(t.x, t.y), p.z));\n"                                        \
    "    return mix(1.0, s * 0.25, fade);\n"                                                                   \
    "}\n"                                                                                                      \
    "vec3 skyLight(vec3 n) { return mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5); }\n"                    \
    "vec3 lightSurface(vec3 albedo, vec3 n, vec3 world, float rough, float ao, float shadow, float metal) {\n" \
    "    vec3 l = -uLightDir;\n"                                                                               \
    "    vec3 v = normalize(uEye - world);\n"                                                                  \
    "    float ndl = max(dot(n, l), 0.0);\n"                                                                   \
    "    vec3 h = normalize(l + v);\n"                                                                         \
    "    float power = exp2(10.0 * (1.0 - rough) + 1.0);\n"                                                    \
    "    float f0 = mix(0.04, 0.6, metal), k = 1.0 - max(dot(n, v), 0.0), k2 = k * k;\n"                       \
    "    float fres = f0 + (1.0 - f0) * (k2 * k2 * k) * (1.0 - rough);\n"                                      \
    "    float specular = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 * fres;\n"                    \
    "    vec3 diffuse = albedo * (1.0 - metal * 0.6);\n"                                                       \
    "    vec3 c = diffuse * (skyLight(n) * ao + uSun * ndl * shadow);\n"                                       \
    "    c += uSun * specular * ndl * shadow * mix(vec3(1.0), albedo, metal);\n"                               \
    "    return c;\n"                                                                                          \
    "}\n"                                                                                                      \
    "vec3 toneMap(vec3 c) {\n"                                                                                 \
    "    c *= uExposure;\n"                                                                                    \
    "    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);\n"                                      \
    "    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));\n"                                                   \
    "}\n"                                                                                                      \
    "vec3 finish(vec3 c, vec3 world) {\n"                                                                      \
    "    float d = length(world - uEye);\n"                                                                    \
    "    float f = 1.0 - exp(-max(d - uFog.x, 0.0) / max(uFog.y - uFog.x, 1.0) * 2.5);\n"                      \
    "    return toneMap(mix(c, uFogColour, f));\n"                                                             \
    "}\n"

// Detail: one sample of the surface's layer, projected along the face's main axis.
#define TW_DETAIL                                                                                      \
    "uniform highp sampler2DArray uDetail;\n"                                                          \
    "uniform vec4 uSurfaces[17];\n"                                                                    \
    "uniform float uTime;\n"                                                                           \
    "vec2 projectUv(vec3 p, vec3 n) {\n"                                                               \
    "    vec3 a = abs(n);\n"                                                                           \
    "    if (a.y >= a.x && a.y >= a.z) return p.xz;\n"                                                 \
    "    return a.x >= a.z ? p.zy : p.xy;\n"                                                           \
    "}\n"                                                                                              \
    "vec3 bumped(vec3 n, vec2 slope, float amount) {\n"                                                \
    "    vec3 t = normalize(cross(n, abs(n.y) < 0.95 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));\n" \
    "    vec3 b = cross(n, t);\n"                                                                      \
    "    return normalize(n + amount * (slope.x * t + slope.y * b));\n"                                \
    "}\n"

static_assert(kSurfaceCount == 17, "TW_DETAIL's uSurfaces[] holds one look a surface");

// Normals get their own three columns because the model matrix would tilt them on a part scaled
// unevenly. The lengths of the model's columns are its scales: a unit box stretched to 4 along x
// has vLocal.x from -2 to 2, so its texture is not stretched with it. Adding 0.5 before int()
// rounds, since a surface arriving as 7.9999 would otherwise truncate to 7. The shadow position is
// pushed 0.06 out along the normal to keep a face from shadowing itself. For vAo, a downward face
// at aPos.y = -0.5 on ground height 0 gets 0.72 * 0.6 = 0.432, while an upward top 1.5 or more up
// gets 1.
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
layout(location = 10) in float aSurface;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColour;
out vec4 vShadow;
out float vAo;
flat out int vSurface;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    // Detail sits on the part, in metres, so it rides along with a moving machine.
    vLocal = aPos * vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
    vLocalNormal = aNormal;
    vColour = vec4(pow(max(aColour.rgb, vec3(0.0)), vec3(2.2)), aColour.a);  // linear light, once a vertex
    vSurface = int(aSurface + 0.5);
    vShadow = uLightViewProj * vec4(world.xyz + vNormal * 0.06, 1.0);
    // Cheap occlusion: a part's underside and whatever stands close to the ground get less sky.
    float low = clamp(aPos.y + 0.5, 0.0, 1.0);
    vAo = (0.72 + 0.28 * low) * mix(0.6, 1.0, clamp(world.y / 1.5, 0.0, 1.0) * 0.7 + 0.3 * max(vNormal.y, 0.0));
    gl_Position = uViewProj * world;
}
)";

// Water, glass and lamps are shaded by a program of their own (this body after kShadedApart): a
// software rasteriser runs both sides of a branch for every pixel, so one program holding every
// way of shading would make each pixel of paint and rock pay for the water's reads too.
const char* const kMeshFragment =
    "in vec3 vNormal;\nin vec3 vWorld;\nin vec3 vLocal;\nin vec3 vLocalNormal;\nin vec4 vColour;\nin vec4 vShadow;\nin "
    "float vAo;\nflat in int vSurface;\nout vec4 fragColour;\n" TW_LIGHTING TW_DETAIL R"(
uniform vec3 uSkyTop;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 look = uSurfaces[vSurface];
    vec3 albedo = vColour.rgb;
    float alpha = vColour.a;
    float shadow = shadowAt(vShadow, vWorld);
    vec3 c;
#ifdef TW_SHADED_APART
    if (vSurface == 16) {
        // A lit lamp glows in its own colour, in sun or shade alike.
        c = albedo * 1.7;
    } else if (vSurface == 8 || vSurface == 13) {
        // Water and glass: a moving (water) or still (glass) normal, the sky mirrored by Fresnel.
        vec3 wn = n;
        if (vSurface == 8) {
            vec2 uv = vWorld.xz * look.x;
            vec4 a = texture(uDetail, vec3(uv + vec2(uTime * 0.021, uTime * 0.013), 8.0));
            vec4 b = texture(uDetail, vec3(uv * 1.7 + vec2(-uTime * 0.017, uTime * 0.027), 8.0));
            wn = bumped(n, (a.gb + b.gb - 1.0) * 2.0, look.w);
        }
        vec3 v = normalize(uEye - vWorld);
        vec3 r = reflect(-v, wn);
        vec3 sky = mix(uFogColour, toLinear(uSkyTop), clamp(r.y * 1.6, 0.0, 1.0));
        float k = 1.0 - max(dot(wn, v), 0.0), k2 = k * k;
        float fres = 0.04 + 0.96 * (k2 * k2 * k);
        vec3 base = albedo * (skyLight(wn) * 0.6 + uSun * max(dot(wn, -uLightDir), 0.0) * shadow * 0.4);
        c = mix(base, sky, clamp(fres + 0.15, 0.0, 1.0));
        vec3 h = normalize(-uLightDir + v);
        c += uSun * pow(max(dot(wn, h), 0.0), 400.0) * 6.0 * shadow;
        if (vSurface == 8) alpha = mix(alpha, 1.0, fres);
    }
#else
    {
        vec4 d = texture(uDetail, vec3(projectUv(vLocal, vLocalNormal) * look.x, float(vSurface)));
        albedo *= 1.0 + look.z * (d.r * 2.0 - 1.0);
        n = bumped(n, d.gb * 2.0 - 1.0, look.w);
        float ao = vAo * mix(1.0, 0.75 + 0.5 * d.a, look.w);
        c = lightSurface(albedo, n, vWorld, look.y, ao, shadow, vSurface == 9 ? 1.0 : 0.0);
    }
#endif
    fragColour = vec4(finish(c, vWorld), alpha);
}
)";

// These numbers are written into the shader text, so reordering the enum would compile and then
// shade the wrong surfaces; this check stops the build instead. The water's two texture reads use
// 8.0 as their layer too. They drift in different directions at different scales, and their summed
// slopes less 1 give zero tilt when both read 0.5. Fresnel then sets the mirror's share: looking
// straight at the surface, k = 0 and fres = 0.04, so the sky makes up 0.19 of the colour, while at
// a grazing angle k = 1 and the sum clamps to a full mirror. Water also turns opaque with fres,
// but glass keeps its own alpha.
static_assert(static_cast<int>(Surface::Water) == 8 && static_cast<int>(Surface::Glass) == 13 &&
                  static_cast<int>(Surface::Lamp) == 16,
              "the mesh shader names water, glass and lamps by number");

// Goes after the version line, which GLSL wants first, and before kMeshFragment, whose #ifdef is
// settled when the shader is compiled. The closing newline matters, as a directive runs to the end
// of its line and would swallow the start of the body. A program built with this line must be
// given only surfaces 8, 13 and 16: those branches are the only places it assigns c, and there is
// no general case behind them. Built without it, the same body treats any surface number as an
// ordinary textured material, so draws have to be sorted by surface before a program is chosen.
const char* const kShadedApart = "#define TW_SHADED_APART\n";
const char* const kSoftwareRasterizer = "#define TW_SOFTWARE_RASTERIZER\n";

// Depth only, from the sun.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";

// Terrain takes its matrix from a uniform, one for a whole draw, where kShadowVertex builds it
// from attributes 2 to 5. The two can't be swapped: in the terrain's vertex layout, locations 2
// and 3 hold colour and layer weights, which would be read as matrix columns. uModel and
// uLightViewProj must have the same values here as in kTerrainVertex, since shadowAt compares the
// depth stored by this pass with a position projected there; a difference would shift the shadows
// off their casters. The small push along the normal belongs to the lookup alone, so the stored
// depth is that of the true surface.
const char* const kShadowTerrainVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// The colour is a constant because shadowAt needs only the depth, which the rasteriser derives
// from gl_Position without help from this body. Having no inputs lets it link with both shadow
// vertex bodies. It neither discards nor writes gl_FragDepth, so depth can be tested before the
// shader runs, and a see-through part that is drawn in this pass casts a full, solid shadow
// whatever its alpha.
const char* const kShadowFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// One triangle covering the screen; the fragment works out its view ray.
// The view ray is worked out at the corners: across the screen it changes linearly.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearP = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = farP.xyz / farP.w - nearP.xyz / nearP.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = "in vec3 vRay;\nout vec4 fragColour;\n" TW_LIGHTING R"(
uniform vec3 uSkyTop;
uniform vec3 uGroundColour;
void main() {
    vec3 dir = normalize(vRay);
    vec3 c = mix(uFogColour, toLinear(uSkyTop), smoothstep(0.0, 0.5, dir.y));
    c = mix(c, uFogColour * 0.85, smoothstep(0.0, -0.1, dir.y));
    float sun = max(dot(dir, -uLightDir), 0.0);
    float l = log2(max(sun, 1e-6));  // one logarithm for both powers
    c += uSun * (exp2(l * 1200.0) * 4.0 + exp2(l * 30.0) * 0.08);
    fragColour = vec4(toneMap(c), 1.0);
}
)";

// The corners are world coordinates already, with aXZ.y holding world z, so there is no model
// matrix and uHeight sets the whole plane's level. The shadow lookup is raised by 0.05 straight
// up, which is along the normal that kGroundFragment takes as constant. That fragment's broad read
// advances one texture unit in about 48 world units and scales the colour by 0.8 to 1.2. This
// plane reaches into the distance, so finish matters here: with uFog = (50, 250), a point 130 away
// gives 80 / 200 * 2.5 = 1 and a fog share of 1 - exp(-1), about 0.63.
const char* const kGroundVertex = R"(
layout(location = 0) in vec2 aXZ;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uHeight;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vWorld = vec3(aXZ.x, uHeight, aXZ.y);
    vShadow = uLightViewProj * vec4(vWorld + vec3(0.0, 0.05, 0.0), 1.0);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Grass beyond the terrain: two scales of detail so the eye never finds the repeat.
const char* const kGroundFragment =
    "in vec3 vWorld;\nin vec4 vShadow;\nuniform vec3 uGroundColour;\nout vec4 fragColour;\n" TW_LIGHTING TW_DETAIL R"(
void main() {
    vec4 look = uSurfaces[1];
    vec4 d = texture(uDetail, vec3(vWorld.xz * look.x, 1.0));
    vec4 big = texture(uDetail, vec3(vWorld.xz * 0.021, 2.0));
    vec3 albedo = toLinear(uGroundColour) * (1.0 + look.z * (d.r * 2.0 - 1.0)) * (0.8 + 0.4 * big.r);
    vec3 n = bumped(vec3(0.0, 1.0, 0.0), d.gb * 2.0 - 1.0, look.w);
    vec3 c = lightSurface(albedo, n, vWorld, look.y, 1.0, shadowAt(vShadow, vWorld), 0.0);
    fragColour = vec4(finish(c, vWorld), 1.0);
}
)";

// Terrain: per-vertex colour and occlusion, and a blend of four detail layers by weight.
const char* const kTerrainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aWeights;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec4 vWeights;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vColour = vec4(pow(max(aColour.rgb, vec3(0.0)), vec3(2.2)), aColour.a);  // linear light, once a vertex
    vWeights = aWeights;
    vShadow = uLightViewProj * vec4(world.xyz + aNormal * 0.08, 1.0);
    gl_Position = uViewProj * world;
}
)";

// The swaps keep first, second and third as indices in falling order of weight, then fit the
// fourth in if it beats the third. Weights (0.1, 0.2, 0.3, 0.4) end with first = 3, second = 2 and
// third = 1, so wa = 0.201 and wb = 0.101, which normalise to about 0.67 and 0.33. The 0.001 keeps
// the division valid when the top three are equal, and then each layer gets half. Dividing by wa +
// wb also means the incoming weights need not add up to 1. Entries of uLayers are rounded and
// index uSurfaces, so they must lie in 0 to 16. vColour.a carries occlusion, not opacity.
const char* const kTerrainFragment =
    "in vec3 vWorld;\nin vec3 vNormal;\nin vec4 vColour;\nin vec4 vWeights;\nin vec4 vShadow;\nout vec4 "
    "fragColour;\n" TW_LIGHTING TW_DETAIL R"(
uniform vec4 uLayers;  // the surfaces the four weights stand for
vec4 layer(int i, vec2 uv) {
    int s = int(uLayers[i] + 0.5);
    return texture(uDetail, vec3(uv * uSurfaces[s].x, float(s)));
}
void main() {
    vec3 n = normalize(vNormal);
    // The two strongest layers only (each layer read is dear on a software rasteriser),
    // weighted by how far each stands above the third: where the second and third change
    // places both weigh nothing, so no seam shows.
    vec4 w = vWeights;
    int first = 0, second = 1, third = 2;
    if (w[second] > w[first]) { first = 1; second = 0; }
    if (w[third] > w[second]) { int t = second; second = third; third = t; }
    if (w[second] > w[first]) { int t = first; first = second; second = t; }
    if (w[3] > w[third]) third = 3;
    if (w[third] > w[second]) { int t = second; second = third; third = t; }
    if (w[second] > w[first]) { int t = first; first = second; second = t; }
    float wa = w[first] - w[third] + 0.001, wb = w[second] - w[third] + 0.001;
    wa /= wa + wb;
    wb = 1.0 - wa;
    vec2 uv = projectUv(vWorld, n);
    vec4 d = layer(first, uv) * wa + layer(second, uv) * wb;
    vec4 look = uSurfaces[int(uLayers[first] + 0.5)] * wa + uSurfaces[int(uLayers[second] + 0.5)] * wb;
    vec3 albedo = vColour.rgb * (1.0 + look.z * (d.r * 2.0 - 1.0));
    n = bumped(n, d.gb * 2.0 - 1.0, look.w);
    vec3 c = lightSurface(albedo, n, vWorld, look.y, vColour.a, shadowAt(vShadow, vWorld), 0.0);
    fragColour = vec4(finish(c, vWorld), 1.0);
}
)";

// Puffs are small against the light and the fog, so each is lit, fogged and tone mapped once
// a corner: the pixels only shape it, soften it against the scene and blend it.
const char* const kParticleVertex = "layout(location = 0) in vec4 aCentreSize;\nlayout(location = 1) in vec4 "
                                    "aColour;\nlayout(location = 2) in vec4 aExtra;\n" TW_LIGHTING R"(
// aExtra: spin (radians), glow (0 lit smoke .. 1 fire), seed, unused
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
// x: 1 with the scene's depth to read, 0 without; y, z: the projection's depth terms; w: its height term
uniform vec4 uSoft;
out vec2 vCorner;
out vec2 vUv;
out vec4 vColour;
out float vEye;
flat out float vSoftness;
void main() {
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    vec2 c = corners[gl_VertexID];
    vCorner = c;
    float s = sin(aExtra.x), k = cos(aExtra.x);
    vUv = vec2(c.x * k - c.y * s, c.x * s + c.y * k) * 0.35 + aExtra.z;
    vec3 world = aCentreSize.xyz + (uRight * c.x + uUp * c.y) * (aCentreSize.w * 0.5);
    gl_Position = uViewProj * vec4(world, 1.0);
    // A puff that spans more than half the screen's height (the camera inside the cloud) fades
    // out, and is gone before it covers the whole view: one such puff would cost as much as the
    // rest of the scene, and would show the near plane's cut through it.
    vec4 centre = uViewProj * vec4(aCentreSize.xyz, 1.0);
    float span = 0.5 * aCentreSize.w * abs(uSoft.w) / max(centre.w, 1e-4);
    float near = 1.0 - smoothstep(0.5, 1.0, centre.w > 0.0 ? span : 2.0);
    if (near <= 0.0) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);  // nothing left to draw: off the far plane
    vec3 albedo = toLinear(aColour.rgb);
    vec3 lit = albedo * (skyLight(vec3(0.0, 1.0, 0.0)) + uSun * 0.6);
    vColour = vec4(finish(mix(lit, albedo * vec3(3.0, 2.2, 1.6), aExtra.y), world), aColour.a * near);
    vEye = gl_Position.w > 0.0 ? uSoft.y / (gl_Position.z / gl_Position.w + uSoft.z) : 0.0;
    vSoftness = 1.0 / max(aCentreSize.w * 0.35, 0.05);
}
)";

// Soft puffs: a round falloff broken up by the dirt layer's noise, faded where they meet the
// scene's surfaces (read from the scene's depth), so a puff never shows a hard line where it
// cuts into the ground or a machine.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec2 vUv;
in vec4 vColour;
in float vEye;
flat in float vSoftness;
uniform highp sampler2DArray uDetail;
uniform highp sampler2D uSceneDepth;
uniform vec4 uSoft;
uniform vec2 uPictureOrigin;  // the screen pixel the scene's depth starts at
out vec4 fragColour;
void main() {
    float r = length(vCorner);
    float puff = texture(uDetail, vec3(vUv, 2.0)).a;
    float a = vColour.a * (1.0 - smoothstep(0.35, 1.0, r + (puff - 0.5) * 0.5));
    if (a < 0.004) discard;
    if (uSoft.x > 0.5) {
        float depth = texelFetch(uSceneDepth, ivec2(gl_FragCoord.xy - uPictureOrigin), 0).r;
        float scene = uSoft.y / ((depth * 2.0 - 1.0) + uSoft.z);
        a *= clamp((scene - vEye) * vSoftness, 0.0, 1.0);
        if (a < 0.004) discard;
    }
    fragColour = vec4(vColour.rgb, a);
}
)";

// The finished picture to the screen with its stair-stepped edges smoothed: where the
// brightness around a pixel changes sharply, it is blended along the edge's direction.
const char* const kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The picture as it is, texel for texel: a program of its own, since a software rasteriser
// would run the edge pass's reads for every pixel of a copy too (both sides of a branch run).
const char* const kCopyFragment = R"(
in vec2 vUv;
uniform highp sampler2D uColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(texelFetch(uColour, ivec2(vUv * vec2(textureSize(uColour, 0))), 0).rgb, 1.0);
}
)";

const char* const kPostFragment = R"(
in vec2 vUv;
uniform highp sampler2D uColour;
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // The picture is the viewport's size: texel reads, no filtering, until an edge is found.
    ivec2 size = textureSize(uColour, 0);
    ivec2 p = ivec2(vUv * vec2(size));
    vec3 m = texelFetch(uColour, p, 0).rgb;
    ivec2 last = size - 1;
    vec3 cn = texelFetch(uColour, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
    vec3 cs = texelFetch(uColour, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
    vec3 ce = texelFetch(uColour, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
    vec3 cw = texelFetch(uColour, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
    float n = luma(cn), s = luma(cs), e = luma(ce), w = luma(cw);
    float lm = luma(m);
    float lo = min(lm, min(min(n, s), min(e, w)));
    float hi = max(lm, max(max(n, s), max(e, w)));
    if (hi - lo < max(0.04, hi * 0.125)) {
        fragColour = vec4(m, 1.0);
        return;
    }
    // Along the edge (across the brightness change), in texels. A software rasteriser pays every
    // read here for every pixel, edge or not (both sides of the branch run), so the reads are
    // few and unfiltered: the near blend is made from the four neighbours already read (the
    // share of each pair the filtered reads a sixth of the way along would have taken), the far
    // one from the two texels half the way along, either side.
    vec2 dir = vec2(n - s, w - e) * 2.0;
    float reduce = max((n + s + e + w) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0);
    vec2 k = min(abs(dir) / 6.0, 1.0);
    vec3 a = m + 0.5 * (k.x * (ce + cw - 2.0 * m) + k.y * (cn + cs - 2.0 * m));
    ivec2 q = ivec2(floor(dir * 0.5 + 0.5));
    vec3 along = texelFetch(uColour, clamp(p - q, ivec2(0), last), 0).rgb +
                 texelFetch(uColour, clamp(p + q, ivec2(0), last), 0).rgb;
    vec3 b = a * 0.5 + 0.25 * along;
    float lb = luma(b);
    fragColour = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

#undef TW_LIGHTING
#undef TW_DETAIL

}  // namespace tw::render::shaders
