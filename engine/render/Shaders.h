#pragma once
// GLSL 3.30 core sources of the renderer's programs. Lighting is done in linear light in the engine's world
// frame; every program writes sRGB (gamma applied in the shader) so the UI can draw over it unchanged.
#include <string>

namespace engine::shaders {

inline constexpr int kMaxLights = 16;  // point and spot lights per camera

// The surface program's stages: surfaceSource(kSurfaceVertex or kSurfaceFragment, vertexLighting) is the
// whole source of that stage, lit per pixel or (the low quality level) per vertex.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
std::string surfaceSource(const char* stage, bool vertexLighting);
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::shaders
