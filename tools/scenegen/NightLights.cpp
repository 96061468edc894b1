/*
 * Gathers and builds the parts of scenery that glow at night. While an object's mesh is being
 * made, boxWindows() and stationLamp() collect panes, bulbs and light positions in a NightParts;
 * addNightParts() then turns them into child objects. Bulbs and their lights refer to the same
 * lamp material, which ties the lights to its glow. The window and lamp builders are emptied on
 * the way but the light positions are not, so a NightParts serves for one call.
 */
#include "tools/scenegen/NightLights.h"

#include <cmath>

#include "engine/render/Light.h"

namespace railcab::world {

// Both glows start off: the time of day switches them on at dusk or for the night.
namespace {
// These paths both register the materials and remove them from a bundle's files, so the two uses
// have to share one spelling.
constexpr const char* kLampMaterial = "materials/world/station-lamp.material.json";
constexpr const char* kWindowMaterial = "materials/world/window.material.json";
}  // namespace

// Erasing a path that is not in the map does nothing, so bundles without lamps or windows need no
// special case.
void leaveOutGlowMaterials(std::map<std::string, std::string>& files) {
    files.erase(kLampMaterial);
    files.erase(kWindowMaterial);
}

std::shared_ptr<engine::Material> stationLampMaterial(AssetSink& sink) {
    return sink.material(kLampMaterial,
                         Json{{"shader", "lit"},
                              {"color", "#e8dcc0"},
                              {"emissionColor", "#ffd58a"},
                              {"emissionIntensity", 1.6}});
}

std::shared_ptr<engine::Material> windowMaterial(AssetSink& sink) {
    return sink.material(kWindowMaterial,
                         Json{{"shader", "lit"},
                              {"color", "#2b323c"},
                              {"emissionColor", "#f2b65a"},
                              {"emissionIntensity", 0.9}});
}

void boxWindows(MeshBuilder& m, const Place& box, const glm::vec3& size) {
    const float pane = 1.1f, height = 1.2f, pitch = 3.2f, storey = 3.4f;
    // A wall 25 u long and 8 u high gets int(23.8 / 3.2) = 7 columns and int(8 / 3.4) = 2 rows.
    // Low walls still get one row.
    const int columns = int((size.z - 1.2f) / pitch), rows = std::max(1, int(size.y / storey));
    // Walls shorter than about 4.4 u have no room for a column and stay blank.
    if (columns < 1) return;
    const glm::vec4 white(1);
    for (int r = 0; r < rows; ++r) {
        // Rows share the height evenly: at 8 u with two rows the panes start at 1.52 and 5.52 u.
        const float bottom = size.y * (float(r) + 0.5f) / float(rows) - height * 0.4f;
        for (int k = 0; k < columns; ++k) {
            // Centres the columns on the wall: three of them stand at -3.2, 0 and 3.2.
            const float z = (float(k) - float(columns - 1) / 2) * pitch;
            for (float side : {-1.f, 1.f}) {
                // Just off the wall, facing out: clockwise seen from outside.
                const float x = side * (size.x / 2 + 0.03f);
                // Multiplying by `side` swaps the two ends on the -x wall, so the same corner
                // order faces outwards on both walls.
                const float z0 = z - side * pane / 2, z1 = z + side * pane / 2;
                m.quad(box.apply({x, bottom + height, z0}), box.apply({x, bottom + height, z1}),
                       box.apply({x, bottom, z1}), box.apply({x, bottom, z0}), white);
            }
        }
    }
}

void stationLamp(NightParts& night, const glm::vec3& top) {
    // The bulb's box stands on `top` and the light hangs 0.15 u below it, outside the box.
    night.lamps.box({top}, {0.5f, 0.25f, 0.5f}, glm::vec4(1));
    night.lampLights.push_back(top - glm::vec3(0, 0.15f, 0));
}

void addNightParts(engine::Scene& scene, engine::Object* parent, const std::string& name, NightParts& night,
                   AssetSink& sink, const std::string& prefix) {
    if (!night.windows.empty()) {
        engine::Object* o = place(scene, parent, name + " Windows");
        // The mesh path is made from `prefix` and `name`, so objects sharing a prefix need
        // different names to get files of their own.
        addMesh(*o, sink.mesh(prefix + "/" + name + " Windows.glb", night.windows.finish()), windowMaterial(sink), false);
    }
    // Objects without lamps get neither an empty child nor a request for the lamp material.
    if (night.lamps.empty()) return;
    auto bulbs = stationLampMaterial(sink);
    engine::Object* lamps = place(scene, parent, name + " Lamps");
    addMesh(*lamps, sink.mesh(prefix + "/" + name + " Lamps.glb", night.lamps.finish()), bulbs, false);
    int n = 0;
    for (const glm::vec3& at : night.lampLights) {
        // Pointing down, so a spot-light view of it (and the halo) sits under the shade.
        engine::Object* o = place(scene, lamps, name + " Lamp " + std::to_string(++n), at,
                                  glm::angleAxis(float(M_PI) / 2, glm::vec3(1, 0, 0)));
        auto* light = o->addComponent<engine::Light>();
        light->type = engine::LightType::Point;
        light->color = {1, 0.85f, 0.6f, 1};
        light->intensity = 1.4f;
        light->range = 16;
        light->haloSize = 1.8f;
        // The same material instance as on the bulb mesh, so bulb and light follow one glow.
        light->emissionSource = bulbs;
    }
}

}  // namespace railcab::world
