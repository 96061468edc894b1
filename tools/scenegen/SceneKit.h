#pragma once
// Small helpers for building scenes and templates as real engine objects: placing objects, adding
// registered components by type name, trigger volumes, and the asset files (meshes, materials) that the
// objects refer to by path and that must be written beside the scene.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "tools/scenegen/MeshBuilder.h"

namespace railcab::world {

using Json = nlohmann::json;

// The files a scene or bundle needs besides itself, by asset path (relative to the assets folder).
class AssetSink {
public:
    // Gives the mesh its path and keeps its .glb bytes for writing.
    std::shared_ptr<engine::Mesh> mesh(const std::string& path, std::shared_ptr<engine::Mesh> mesh);
    // A lit material of one colour (vertex colours multiply it), written as a .material.json file. The same
    // path gives the same material.
    std::shared_ptr<engine::Material> material(const std::string& path, const glm::vec4& colour,
                                               engine::ShaderKind shader = engine::ShaderKind::Lit,
                                               const glm::vec4& emission = glm::vec4(0));
    // A material written as `doc` (the material file format of docs/engine.md; its textures must already be
    // files of this sink) and read back by the engine's loader, so the object in hand is the one the game will
    // load. The same path gives the same material.
    std::shared_ptr<engine::Material> material(const std::string& path, const Json& doc);
    // Any file, text or bytes, kept as it is.
    void text(const std::string& path, std::string contents) { files_[path] = std::move(contents); }

    const std::map<std::string, std::string>& files() const { return files_; }
    // Writes every file under `root`. False with `error` set.
    bool write(const std::string& root, std::string& error) const;

private:
    std::map<std::string, std::string> files_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};

// Creates a child of `parent` (a root when null) at a local pose.
engine::Object* place(engine::Scene& scene, engine::Object* parent, const std::string& name,
                      const glm::vec3& position = glm::vec3(0), const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                      const std::string& tag = "Untagged");

// The first object of `scene` named `name`, active or not (a scene being built is not running, so Scene::find
// sees nothing); a new child of `parent` by that name when there is none.
engine::Object* findOrPlace(engine::Scene& scene, engine::Object* parent, const std::string& name);

// Objects that field values may refer to, by the id used in the fields' JSON.
using ObjectRefs = std::map<std::string, engine::Object*>;

// Adds the registered behaviour `type` with `fields` (by registered field name, in the scene-file form;
// object and component references name an entry of `refs`). Returns nullptr and adds nothing when the type is
// not registered in this build, so content can name the game's behaviours before they exist. Throws
// std::runtime_error for an unknown field or a bad value.
engine::Behaviour* addRegistered(engine::Object& object, const std::string& type, const Json& fields = Json::object(),
                                 const ObjectRefs& refs = {});

// The same for the scene's controllers, which are wired before their types settle: a field the type does
// not have is left unset with a note on stderr instead of failing the build. Template fields take asset
// paths of prefab files ("trains/locomotive-1.prefab.json").
engine::Behaviour* addController(engine::Object& object, const std::string& type, const Json& fields,
                                 const ObjectRefs& refs);

// A box trigger volume of `size` (u) centred `center` above the object's origin.
void addTrigger(engine::Object& object, const glm::vec3& size, const glm::vec3& center);

// A MeshFilter and MeshRenderer drawing `mesh` with `material`.
void addMesh(engine::Object& object, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             bool castShadows = true);

}  // namespace railcab::world
