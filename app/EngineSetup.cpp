/*
 * Fills the type registry and the asset database with what the engine modules and the game
 * provide. Loaders are registered by file name ending, and each one is a small adapter that passes
 * the contents of an AssetFile to a module's own loading function, with `error` handed through for
 * its message. JSON formats go on as text, while images, meshes and sounds are first turned into
 * bytes.
 */
#include "app/EngineSetup.h"

#include <cstdint>
#include <vector>

#include "app/CharacterWalk.h"
#include "engine/core/Serialization.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRegistration.h"
#include "game/registry.h"

namespace {

using namespace engine;

// Makes a copy: AssetFile holds its contents as a string, but the binary loaders are given a byte
// vector.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

void registerRenderLoaders(AssetDatabase& assets) {
    assets.registerLoader(".material.json", [](const AssetFile& f, std::string& error) -> std::shared_ptr<Asset> {
        // Materials and sprites also receive the file's reader; animators get only their text and
        // path.
        return loadMaterialText(f.bytes, f.path, f.reader, error);
    });
    assets.registerLoader(".animator.json", [](const AssetFile& f, std::string& error) -> std::shared_ptr<Asset> {
        return loadAnimatorControllerText(f.bytes, f.path, error);
    });
    assets.registerLoader(".png", [](const AssetFile& f, std::string& error) -> std::shared_ptr<Asset> {
        return loadTextureBytes(bytesOf(f.bytes), f.path, error);
    });
    // Both endings share one loader, so the JSON text of a .gltf is handed over as bytes too.
    for (const char* extension : {".gltf", ".glb"})
        assets.registerLoader(extension, [](const AssetFile& f, std::string& error) -> std::shared_ptr<Asset> {
            return loadMeshBytes(bytesOf(f.bytes), f.path, error);
        });
}

void registerUiLoaders(AssetDatabase& assets) {
    assets.registerLoader(".sprite.json", [](const AssetFile& f, std::string& error) -> std::shared_ptr<Asset> {
        return Sprite::loadText(f.bytes, f.path, f.reader, error);
    });
}

void registerAudioLoaders(AssetDatabase& assets) {
    for (const char* extension : {".wav", ".ogg"})
        assets.registerLoader(extension, [](const AssetFile& f, std::string& error) -> std::shared_ptr<Asset> {
            // No path is passed here, unlike in the other loaders, so the decoder cannot name the
            // file in its error.
            return AudioClip::decode(bytesOf(f.bytes), error);
        });
}

}  // namespace

void registerAllTypes(TypeRegistry& types) {
    registerPhysicsTypes(types);
    registerRenderTypes(types);
    registerUiTypes(types);
    registerAudioTypes(types);
    registerGameTypes(types);
    // For trying scenes on foot (the cart-ride scene).
    types.type<CharacterWalk>("CharacterWalk").field("speed", &CharacterWalk::speed).field("lookSpeed", &CharacterWalk::lookSpeed);
}

void registerAssetLoaders(AssetDatabase& assets) {
    registerRenderLoaders(assets);
    registerUiLoaders(assets);
    registerAudioLoaders(assets);
}
