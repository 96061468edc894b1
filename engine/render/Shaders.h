#pragma once
// GLSL 3.30 core sources of the renderer's programs. Lighting is done in linear light in the engine's world
// frame; every program writes sRGB (gamma applied in the shader) so the UI can draw over it unchanged.
namespace engine::shaders {

inline constexpr int kMaxLights = 16;  // point and spot lights per camera

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::shaders
