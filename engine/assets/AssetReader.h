#pragma once
// What an asset loader can reach while it builds an asset: the bytes of other files and other assets, by
// path relative to the same root (the assets folder, or a bundle with the assets folder behind it).
//
// A loader is registered by file extension with AssetDatabase::registerLoader:
//
//   assets.registerLoader(".png", [](const engine::AssetFile& file, std::string& error)
//                                     -> std::shared_ptr<engine::Asset> { ... decode file.bytes ... });
//
// It returns the asset, or nullptr with `error` set (the database adds the path to the message). It need not
// set the asset's path; the database does.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Asset.h"

namespace engine {

class AssetReader : public AssetResolver {
public:
    // Reads the file at `path` (relative to the root). False with `error` set when it is missing or unreadable.
    virtual bool readFile(const std::string& path, std::string& bytes, std::string& error) = 0;

    // `relative` as seen from the folder of `file`: ("meshes/car.gltf", "car.bin") gives "meshes/car.bin".
    // Leading "./" and inner "x/.." steps are folded; a path that climbs above the root is returned as is, so
    // the reader refuses it with a clear error.
    static std::string siblingPath(const std::string& file, const std::string& relative);
    // The normal form of an asset path: forward slashes, no "." steps, no empty steps. False with `error` set
    // for absolute paths and paths with ".." steps: assets never reach outside their root.
    static bool normalise(const std::string& path, std::string& out, std::string& error);
};

// One file handed to a loader.
struct AssetFile {
    std::string path;              // relative to the root, normalised ("textures/sky.png")
    std::string bytes;             // the whole file
    std::type_index type;          // the asset type the reference asked for (Asset when any will do)
    AssetReader& reader;           // for the files and assets this one refers to
};

using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetFile& file, std::string& error)>;

}  // namespace engine
