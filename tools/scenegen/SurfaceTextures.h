#pragma once
// The world's surface textures, made by the tool from deterministic noise: small tiling PNG images that the
// scenery's materials multiply with their meshes' vertex colours, so that grass, ballast, paving, brick and roof
// tiles read
// as surfaces instead of flat colour. Meshes carry uvs in metres (MeshBuilder); each material's uv scale sets
// how many metres one tile covers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"

namespace railcab::world {

class AssetSink;

enum class Surface { Grass, Ballast, Paving, Brick, RoofTiles };
inline constexpr Surface kSurfaces[] = {Surface::Grass, Surface::Ballast, Surface::Paving, Surface::Brick,
                                        Surface::RoofTiles};

struct SurfaceImage {
    int size = 0;                    // px on a side (square)
    std::vector<std::uint8_t> rgba;  // size * size * 4, first row at the top
};

// The image of `surface`: the same pixels on every run, and its right edge continues into its left and its
// bottom into its top, so that repeated tiles show no seam.
SurfaceImage surfaceImage(Surface surface);
// Metres of the world one tile of `surface` covers.
float surfaceTileMetres(Surface surface);

// The lit material of `surface` (vertex colours times its texture), written with its PNG into `sink` as
// materials/world/NAME.material.json and textures/world/NAME.png.
std::shared_ptr<engine::Material> surfaceMaterial(AssetSink& sink, Surface surface);

}  // namespace railcab::world
