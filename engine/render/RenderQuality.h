#pragma once
// The renderer's quality levels: what each costs and shows, and which one a renderer starts at.
//
// On a GPU:
//   0 low:    no shadows, lit per vertex, textures from one mip level, drawn to 900 u, details swapped for simpler shapes sooner (× 0.6).
//   1 medium: 1024 shadow map over 100 u, lit per pixel, drawn to 1 600 u (× 0.8).
//   2 high:   multisampled, 2048 shadow map over 150 u, drawn to the camera's far clip.
// Fitted to a software renderer (Mesa's llvmpipe), each level is one step cheaper, so that medium — the
// menu's choice on a first start — holds 60 frames a second:
//   0 low:    as the GPU's low, drawn to 600 u (× 0.4);  1 medium: the GPU's low;  2 high: the GPU's medium.
// Every level draws at full resolution straight into the window: a scaled copy costs a software renderer more
// than the pixels it saves. Wherever a level draws less far than the camera's far clip, the scene's linear fog
// is pulled in to end there, so the land melts into the sky instead of stopping at an edge.
#include <limits>
#include <string_view>

namespace engine {

struct QualitySettings {
    float resolutionScale = 1;    // of the drawable size, for the 3D scene (the UI stays sharp)
    int shadowMapSize = 2048;     // texels; 0 switches shadows off
    float shadowDistance = 150;   // u from the camera covered by the shadow map
    float drawDistance = std::numeric_limits<float>::infinity();  // u; nothing farther is drawn
    float lodDistanceScale = 1;   // multiplies the distances at which renderers switch to simpler shapes
    bool multisample = true;      // the scene at the window's antialiasing samples
    bool vertexLighting = false;  // light and fog computed per vertex instead of per pixel
    bool blendMipLevels = true;   // smooth textures blend two mip levels (trilinear), else read the nearest one

    static constexpr int kLevels = 3;
    // The settings of `level`, clamped to 0 .. kLevels - 1, on a GPU or fitted to a software renderer.
    static QualitySettings forLevel(int level, bool softwareRenderer = false);
};

// True for the renderer names (GL_RENDERER) of drivers that draw on the CPU.
bool isSoftwareRenderer(std::string_view rendererName);
// The level a renderer starts at when nobody chose one: medium on a software renderer (with the levels fitted
// to it), high on a GPU.
int defaultQualityLevel(bool softwareRenderer);

}  // namespace engine
