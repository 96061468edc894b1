/*
 * Holds the shared flat colours that mesh-building code passes as vertex colours, so changing a
 * value repaints each shape that uses it when the meshes are next generated.
 */
#pragma once
// The colours of the built-in world (sRGB, 0..1), in one place so that scenery, items and trains agree.
#include <glm/glm.hpp>

namespace railcab::world::palette {

// Alpha is 1 throughout, which keeps the colours opaque; `inline` gives each constant a single
// definition however many sources include it.
inline const glm::vec4 kGrass{0.36f, 0.55f, 0.25f, 1};
inline const glm::vec4 kGrassDark{0.28f, 0.45f, 0.2f, 1};
inline const glm::vec4 kBallast{0.52f, 0.49f, 0.45f, 1};
inline const glm::vec4 kEarth{0.55f, 0.45f, 0.32f, 1};
inline const glm::vec4 kEmbankment{0.45f, 0.5f, 0.3f, 1};
inline const glm::vec4 kWater{0.22f, 0.42f, 0.62f, 1};
inline const glm::vec4 kConcrete{0.72f, 0.71f, 0.68f, 1};
inline const glm::vec4 kPlatformEdge{0.92f, 0.82f, 0.25f, 1};
inline const glm::vec4 kBrick{0.66f, 0.32f, 0.24f, 1};
inline const glm::vec4 kPlaster{0.9f, 0.86f, 0.76f, 1};
inline const glm::vec4 kRoofRed{0.6f, 0.2f, 0.15f, 1};
inline const glm::vec4 kRoofGrey{0.35f, 0.37f, 0.4f, 1};
inline const glm::vec4 kWood{0.45f, 0.3f, 0.18f, 1};
inline const glm::vec4 kLeaves{0.2f, 0.42f, 0.18f, 1};
// Also the green crops of the presentation yard, not just foliage.
inline const glm::vec4 kLeavesLight{0.33f, 0.55f, 0.22f, 1};
inline const glm::vec4 kSteel{0.55f, 0.57f, 0.6f, 1};
inline const glm::vec4 kDark{0.12f, 0.12f, 0.13f, 1};
inline const glm::vec4 kAsphalt{0.25f, 0.25f, 0.27f, 1};
inline const glm::vec4 kSignWhite{0.95f, 0.95f, 0.95f, 1};
inline const glm::vec4 kSignalRed{0.85f, 0.12f, 0.1f, 1};
// Also paints the panels on the garage's back wall, so a change made for signals shows there too.
inline const glm::vec4 kSignalYellow{0.95f, 0.75f, 0.1f, 1};
inline const glm::vec4 kSignalGreen{0.15f, 0.8f, 0.25f, 1};
inline const glm::vec4 kBoardBlue{0.1f, 0.25f, 0.6f, 1};

}  // namespace railcab::world::palette
