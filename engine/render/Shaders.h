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
// The sky's stages: skySource(stage) is the whole source. kSkyVertex/kSkyFragment fill the screen and compute
// every pixel; kSkyDomeVertex/kSkyDomeFragment (the per-vertex levels) draw a dome whose smooth gradient is
// computed per vertex.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyDomeVertex;
extern const char* const kSkyDomeFragment;
std::string skySource(const char* stage);
inline constexpr int kSkyDomeSegments = 32;  // round the horizon
inline constexpr int kSkyDomeRings = 17;     // from straight down to straight up (kSkyDomeVertex lists their heights)
inline constexpr int kSkyDomeVertexCount = (kSkyDomeRings - 1) * kSkyDomeSegments * 6;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::shaders
