#pragma once
// Base of everything referenced by asset path from scene files: meshes, materials, textures, sprites, fonts,
// audio clips, templates. Assets are shared (std::shared_ptr); the path is empty for assets made in code.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace engine {

class Asset : public std::enable_shared_from_this<Asset> {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string path_;
    std::string name_;
};

// Asset kinds whose references fail softly: a reference that cannot be loaded logs one line naming the file
// and reads as null, instead of refusing the whole scene (a missing sound leaves its source silent). Specialise
// it beside the asset class, so every field of that kind sees it.
template <class A>
struct OptionalAsset : std::false_type {};

// Finds assets by path while a scene file is read. engine/assets provides the real one.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // Returns the asset at `path` as the requested type, or nullptr with `error` set. Never throws.
    virtual std::shared_ptr<Asset> load(const std::string& path, std::type_index type, std::string& error) = 0;
    // For a reader resolving a reference inside the file it reads: the asset, or a throw. A fault in the
    // asset's own bytes (or in a file it uses in turn) is a LoadError naming that file, so the message points at
    // the file to fix; a path that leads nowhere is a FieldError, the referring file's fault.
    // This default has only load()'s message, and throws it as a FieldError.
    virtual std::shared_ptr<Asset> require(const std::string& path, std::type_index type);
};

}  // namespace engine
