#include "tools/scenegen/ItemBuilders.h"

#include "engine/render/Light.h"
#include "tools/scenegen/Palette.h"

namespace railcab::world {
namespace {

glm::quat facingRotation(const ItemContext& c) {
    glm::quat r(c.pose.rotation);
    return c.facing > 0 ? r : r * glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0));
}

// The item's root on the track, turned to face its trains' direction of travel.
engine::Object* root(ItemContext& c, const std::string& tag = "Untagged") {
    return place(c.scene, c.parent, c.name, glm::vec3(c.pose.position), facingRotation(c), tag);
}

// A model object beside the root, `side` u to the right of the track as the trains see it.
engine::Object* model(ItemContext& c, engine::Object* parent, const std::string& name, float side,
                      MeshBuilder& mesh, const glm::vec4& colour = glm::vec4(1)) {
    engine::Object* o = place(c.scene, parent, name, glm::vec3(side, 0, 0));
    addMesh(*o, c.sink.mesh(c.assetPrefix + "/items/" + c.name + " " + name + ".glb", mesh.finish()),
            c.sink.material("materials/world/vertex-colour.material.json", colour));
    return o;
}

void sign(ItemContext& c) {
    const std::string& limit = itemValue(c.item, "limit");
    // The sign's object name is the limit it sets.
    engine::Object* o = place(c.scene, c.parent, limit, glm::vec3(c.pose.position), facingRotation(c));
    addTrigger(*o, {8, 6, 2}, {0, 3, 0});
    addRegistered(*o, "SpeedLimitDefined");
    MeshBuilder m;
    m.cylinder({}, 0.08f, 0.08f, 3.2f, 8, palette::kSteel);
    m.cylinder({{0, 3.4f, 0}, glm::angleAxis(float(M_PI) / 2, glm::vec3(1, 0, 0))}, 0.6f, 0.6f, 0.06f, 16,
               palette::kSignWhite);
    m.cylinder({{0, 3.4f, -0.01f}, glm::angleAxis(float(M_PI) / 2, glm::vec3(1, 0, 0))}, 0.7f, 0.7f, 0.04f, 16,
               palette::kSignalRed);
    model(c, o, "Post", -3.2f, m);
}

void signal(ItemContext& c) {
    engine::Object* o = root(c);
    addTrigger(*o, {8, 6, 4}, {0, 3, 0});
    addRegistered(*o, "SignalGreen");
    engine::Object* approach = place(c.scene, o, c.name + " Red Signal Point", {0, 0, -150});
    addTrigger(*approach, {8, 6, 4}, {0, 3, 0});
    addRegistered(*approach, "RedSignalPoint");
    MeshBuilder m;
    m.cylinder({}, 0.12f, 0.12f, 5, 8, palette::kSteel);
    m.box({{0, 4.2f, 0}}, {0.6f, 1.8f, 0.4f}, palette::kDark);
    engine::Object* post = model(c, o, "Post", -3.0f, m);
    const std::pair<const char*, glm::vec4> lamps[] = {{"Red Lamp", palette::kSignalRed},
                                                       {"Yellow Lamp", palette::kSignalYellow},
                                                       {"Green Lamp", palette::kSignalGreen}};
    for (int i = 0; i < 3; ++i) {
        MeshBuilder lamp;
        lamp.box({{0, 0, 0}}, {0.3f, 0.3f, 0.1f}, glm::vec4(1));
        engine::Object* l = place(c.scene, post, lamps[i].first, {0, 5.6f - 0.5f * i, 0.22f});
        const glm::vec4& colour = lamps[i].second;
        bool lit = i == 0;
        addMesh(*l, c.sink.mesh(c.assetPrefix + "/items/signal lamp.glb", lamp.finish()),
                c.sink.material(std::string("materials/world/lamp ") + (lit ? "lit " : "") + lamps[i].first +
                                    ".material.json",
                                colour * (lit ? 1.0f : 0.35f), engine::ShaderKind::Lit,
                                lit ? glm::vec4(glm::vec3(colour), 1) : glm::vec4(0)),
                false);
    }
}

void aiStart(ItemContext& c) {
    engine::Object* o = root(c);
    addTrigger(*o, {8, 6, 4}, {0, 3, 0});
    addRegistered(*o, "AITrainStartPoint");
}

void block(ItemContext& c) {
    engine::Object* o = root(c);
    MeshBuilder m;
    m.box({{0, 0, 0}}, {3.4f, 1.4f, 1.2f}, palette::kSignalRed);
    m.box({{-1.2f, 1.4f, 0}}, {0.4f, 0.5f, 0.5f}, palette::kSignWhite);
    m.box({{1.2f, 1.4f, 0}}, {0.4f, 0.5f, 0.5f}, palette::kSignWhite);
    model(c, o, "Buffer", 0, m);
    // The crash volume's parent is the block, as the crash rules expect.
    engine::Object* crash = place(c.scene, o, c.name + " Crash Volume", {}, glm::quat(1, 0, 0, 0), "start_fail_block");
    addTrigger(*crash, {4, 4, 2}, {0, 2, 0});
    addRegistered(*crash, "LevelFail");
}

void crossing(ItemContext& c) {
    engine::Object* o = root(c);
    MeshBuilder road;
    // The road runs square to the track, across both tracks of the line.
    road.box({{0, -0.05f, 0}}, {120, 0.12f, 8}, palette::kAsphalt);
    for (float side : {-1.0f, 1.0f}) {
        road.box({{side * 9, 0, side * 5.5f}}, {0.3f, 1.2f, 0.3f}, palette::kSignWhite);
        road.box({{side * 5.5f, 1.1f, side * 5.5f}}, {7, 0.15f, 0.15f}, palette::kSignalRed);
    }
    model(c, o, "Road", 0, road);
    engine::Object* bell = place(c.scene, o, c.name + " Bell", {0, 0, -60});
    addTrigger(*bell, {8, 6, 4}, {0, 3, 0});
    addRegistered(*bell, "PlayRoadCrossingBell");
}

void bridgeCamera(ItemContext& c) {
    engine::Object* o = root(c);
    // A camera point off to the side, low, looking back at the bridge.
    place(c.scene, o, c.name + " Point", {-45, 4, 30},
          glm::quat(glm::radians(glm::vec3(0, 125, 0))));
}

void terrain(ItemContext& c) {
    engine::Object* o = root(c);
    addTrigger(*o, {60, 10, 4}, {0, 5, 0});
    bool main = c.item.values.count("main") && c.item.values.at("main") == "yes";
    addRegistered(*o, "TerrainManager", {{"disable", false}, {"MainStation", main}});
}

// Bridges are drawn by the scenery; the item only marks them for the map and the cameras.
void bridge(ItemContext& c) { root(c); }

}  // namespace

const std::string& itemValue(const ItemDef& item, const std::string& key) {
    auto it = item.values.find(key);
    if (it == item.values.end())
        throw SourceError(item.where.file, item.where.line, "item " + item.kind + " needs " + key + "=");
    return it->second;
}

const ItemBuilder& itemBuilder(const ItemDef& item) {
    static const std::map<std::string, ItemBuilder> table = {
        {"sign", sign},         {"signal", signal},   {"aistart", aiStart},        {"block", block},
        {"crossing", crossing}, {"bridge", bridge},   {"bridgecam", bridgeCamera}, {"terrain", terrain},
    };
    auto it = table.find(item.kind);
    if (it == table.end())
        throw SourceError(item.where.file, item.where.line, "unknown item kind '" + item.kind + "'");
    return it->second;
}

}  // namespace railcab::world
