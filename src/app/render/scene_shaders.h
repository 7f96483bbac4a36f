// scene_shaders.h — GLSL bodies for the 3D pass (version line added by gl_shader.h).
#pragma once

namespace tw::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // every surface but water, glass and lamps,
extern const char* const kShadedApart;   // which this line before kMeshFragment shades
// Before a lit fragment body: shading written for a rasteriser that runs both sides of a branch.
extern const char* const kSoftwareRasterizer;
extern const char* const kShadowVertex;
extern const char* const kShadowTerrainVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
extern const char* const kTerrainVertex;
extern const char* const kTerrainFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;  // the edge pass
extern const char* const kCopyFragment;

}  // namespace tw::render::shaders
