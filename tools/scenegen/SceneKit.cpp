/*
 * Turns scene-building requests into engine objects and keeps, in memory, the files those objects
 * refer to. Meshes and materials pass through an AssetSink, which gives each its path and stores
 * its bytes under that path; nothing reaches the disk until write() is called. The free functions
 * create or find objects and attach components to them. Components named by a type string go
 * through one shared routine, which sets their fields from JSON with the engine's own type
 * registry.
 */
#include "tools/scenegen/SceneKit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Prefab.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "tools/scenegen/GlbWriter.h"

namespace railcab::world {

// The bytes are taken at the time of the call, so a later change to the mesh does not reach the
// stored file. A second mesh under the same path replaces the first one's bytes.
std::shared_ptr<engine::Mesh> AssetSink::mesh(const std::string& path, std::shared_ptr<engine::Mesh> mesh) {
    mesh->setPath(path);
    std::vector<std::uint8_t> bytes = glbBytes(*mesh);
    files_[path] = std::string(bytes.begin(), bytes.end());
    return mesh;
}

// The lookup is by path alone: when the path is already known, the colour, shader and emission
// passed here are ignored and the first material is returned.
std::shared_ptr<engine::Material> AssetSink::material(const std::string& path, const glm::vec4& colour,
                                                      engine::ShaderKind shader, const glm::vec4& emission) {
    auto found = materials_.find(path);
    if (found != materials_.end()) return found->second;
    auto m = std::make_shared<engine::Material>();
    m->setPath(path);
    m->shader = shader;
    m->color = {colour.r, colour.g, colour.b, colour.a};
    // Indexed by the numeric value of ShaderKind, so the order must match the enum and a new kind
    // needs its name here.
    static const char* names[] = {"lit", "unlit", "transparent", "skybox"};
    Json doc = {{"shader", names[static_cast<int>(shader)]}, {"color", {colour.r, colour.g, colour.b, colour.a}}};
    // Alpha is only a switch for emission and is not stored: (1, 0.5, 0, 0) writes no emission,
    // while (1, 0.5, 0, 0.2) is written as (1, 0.5, 0, 1).
    if (emission.a > 0) {
        m->emissionColor = {emission.r, emission.g, emission.b, 1};
        m->enableKeyword(engine::Material::kEmissionKeyword);
        doc["emissionColor"] = {emission.r, emission.g, emission.b, 1};
        doc["keywords"] = {engine::Material::kEmissionKeyword};
    }
    files_[path] = doc.dump(2) + "\n";
    materials_[path] = m;
    return m;
}

namespace {

// Materials the tool writes refer only to textures it has put into the same sink.
class SinkTextures : public engine::AssetResolver {
public:
    explicit SinkTextures(const std::map<std::string, std::string>& files) : files_(files) {}
    std::shared_ptr<engine::Asset> load(const std::string& path, std::type_index, std::string& error) override {
        auto found = files_.find(path);
        if (found == files_.end()) {
            error = "a generated material refers to " + path + ", which the tool has not made";
            return nullptr;
        }
        return engine::loadTextureBytes({found->second.begin(), found->second.end()}, path, error);
    }

private:
    // A reference to the sink's own map, so the resolver must not outlive the sink; it lives only
    // for one material() call.
    const std::map<std::string, std::string>& files_;
};

}  // namespace

// The text that is loaded is the same text that is stored. The sink is changed only after the load
// succeeds, so a document that fails to load throws and leaves no entry behind.
std::shared_ptr<engine::Material> AssetSink::material(const std::string& path, const Json& doc) {
    auto found = materials_.find(path);
    if (found != materials_.end()) return found->second;
    const std::string text = doc.dump(2) + "\n";
    SinkTextures textures(files_);
    std::string error;
    std::shared_ptr<engine::Material> m = engine::loadMaterialText(text, path, textures, error);
    if (!m) throw std::runtime_error(error);
    m->setPath(path);
    files_[path] = text;
    materials_[path] = m;
    return m;
}

// Files go out in path order and the first failure ends the run, leaving those already written in
// place.
bool AssetSink::write(const std::string& root, std::string& error) const {
    for (const auto& [path, bytes] : files_) {
        std::filesystem::path file = std::filesystem::path(root) / path;
        std::error_code ec;
        // The result in `ec` is not checked: if the folder is missing, the stream below fails to
        // open and the error is reported there.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

engine::Object* place(engine::Scene& scene, engine::Object* parent, const std::string& name, const glm::vec3& position,
                      const glm::quat& rotation, const std::string& tag) {
    engine::Object* o = scene.createObject(name, parent);
    o->setLocalPosition(position);
    o->setLocalRotation(rotation);
    o->setTag(tag);
    return o;
}

namespace {

// Depth first, an object before its children, so a match deep under an earlier child wins over a
// later sibling.
engine::Object* named(engine::Object& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (engine::Object* child : o.children())
        if (engine::Object* found = named(*child, name)) return found;
    return nullptr;
}

}  // namespace

// `parent` matters only when a new object is made; one that is found stays where it is, even under
// another parent.
engine::Object* findOrPlace(engine::Scene& scene, engine::Object* parent, const std::string& name) {
    for (engine::Object* root : scene.roots())
        if (engine::Object* found = named(*root, name)) return found;
    return place(scene, parent, name);
}

namespace {

// Resolves template references to path-only prefabs: the scene file records the path, the game loads it.
class TemplatePaths : public engine::AssetResolver {
public:
    // Opens no file, so a mistyped template path is not noticed here.
    std::shared_ptr<engine::Asset> load(const std::string& path, std::type_index type, std::string& error) override {
        if (type != std::type_index(typeid(engine::Prefab))) {
            error = "only template paths can be set here: " + path;
            return nullptr;
        }
        auto prefab = std::make_shared<engine::Prefab>();
        prefab->setPath(path);
        return prefab;
    }
};

// The component is attached before its fields are read, so when this throws it is still on the
// object. `strict` decides only what an unknown field name does.
engine::Behaviour* add(engine::Object& object, const std::string& type, const Json& fields, const ObjectRefs& refs,
                       bool strict) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    const engine::TypeInfo* info = registry.find(type);
    if (!info) return nullptr;
    engine::Behaviour* b = registry.addComponent(object, type);
    TemplatePaths templates;
    engine::ReadContext ctx;
    ctx.assets = &templates;
    // The ids must be known to the context before any field that names them is resolved.
    for (const auto& [id, target] : refs) ctx.registerObject(id, target);
    for (const auto& [name, value] : fields.items()) {
        const engine::FieldInfo* field = info->field(name);
        if (!field && !strict) {
            std::fprintf(stderr, "railcab-scenegen: note: %s has no field %s; left unset\n", type.c_str(), name.c_str());
            continue;
        }
        if (!field) throw std::runtime_error(type + " has no field " + name);
        try {
            field->read(info->self(*b), value, ctx);
        } catch (const engine::FieldError& e) {
            throw std::runtime_error(type + "." + name + ": " + e.what());
        }
    }
    try {
        // Runs after the loop, once every field has been read. An error here can no longer be tied
        // to one field, so the message names only the type.
        ctx.runDeferred();
    } catch (const std::exception& e) {
        throw std::runtime_error(type + ": " + e.what());
    }
    return b;
}

}  // namespace

engine::Behaviour* addRegistered(engine::Object& object, const std::string& type, const Json& fields,
                                 const ObjectRefs& refs) {
    return add(object, type, fields, refs, true);
}

// Only unknown field names are tolerated; a bad value for a field that exists still throws.
engine::Behaviour* addController(engine::Object& object, const std::string& type, const Json& fields,
                                 const ObjectRefs& refs) {
    return add(object, type, fields, refs, false);
}

void addTrigger(engine::Object& object, const glm::vec3& size, const glm::vec3& center) {
    auto* box = object.addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setCenter(center);
    box->setTrigger(true);
}

void addMesh(engine::Object& object, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             bool castShadows) {
    object.addComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* r = object.addComponent<engine::MeshRenderer>();
    r->materials = {std::move(material)};
    r->castShadows = castShadows;
}

}  // namespace railcab::world
