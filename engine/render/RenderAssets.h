#pragma once
// Loaders for the render assets, called by the asset database by file extension:
//   *.material.json  -> Material          (format in docs/engine.md)
//   *.png            -> Texture           (any format stb_image reads)
//   *.gltf, *.glb    -> Mesh              (glTF 2.0; all triangle primitives of the default scene, merged)
//   *.animator.json  -> AnimatorController
// Each returns nullptr with `error` set on a missing or bad file; nothing is half-loaded.
// The *Bytes/*Text forms read from memory (files inside asset bundles); `path` names the asset in messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Mesh.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// Texture references inside a material are asset paths handed to `assets`.
std::shared_ptr<Asset> loadMaterialFile(const std::string& path, AssetResolver& assets, std::string& error);
std::shared_ptr<Material> loadMaterialText(const std::string& text, const std::string& path, AssetResolver& assets,
                                           std::string& error);

std::shared_ptr<Asset> loadTextureFile(const std::string& path, std::string& error);
std::shared_ptr<Texture> loadTextureBytes(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                          std::string& error);

// Reads a file a .gltf refers to (its "uri", relative to the .gltf file). False with `error` set.
using GltfFileReader = std::function<bool(const std::string& uri, std::vector<std::uint8_t>& bytes, std::string& error)>;

// glTF is right-handed with +Y up and the model facing +Z; meshes are mirrored in X into the engine frame.
// Buffers may be data: URIs or files beside the .gltf (absolute paths and ".." are refused).
std::shared_ptr<Asset> loadMeshFile(const std::string& path, std::string& error);
// `path` ending in ".glb" selects the binary form. Files the document refers to are read only through
// `readFile`; without one, only embedded buffers (data: URIs, the .glb chunk) can be used.
std::shared_ptr<Mesh> loadMeshBytes(const std::vector<std::uint8_t>& bytes, const std::string& path,
                                    std::string& error, const GltfFileReader& readFile = {});

std::shared_ptr<Asset> loadAnimatorControllerFile(const std::string& path, std::string& error);
std::shared_ptr<AnimatorController> loadAnimatorControllerText(const std::string& text, const std::string& path,
                                                               std::string& error);

}  // namespace engine
