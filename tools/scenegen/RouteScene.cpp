#include "tools/scenegen/RouteScene.h"

#include <set>
#include <stdexcept>

#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "game/content/RouteInstatiator.h"
#include "game/content/RouteLinks.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/LineLevel.h"

namespace railcab::world {
namespace {

bool isBelow(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* at = &o; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

// Every string inside a field's JSON: object references are written as ids, which are strings.
void collectStrings(const Json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    if (j.is_array() || j.is_object())
        for (const Json& e : j) collectStrings(e, out);
}

}  // namespace

void detachRoute(engine::Scene& scene, engine::Object& route, RouteLinks& links) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    // Three views of every field: refs into the route only, refs to the rest only, and no refs at all.
    engine::WriteContext intoRoute, toRest, none;
    intoRoute.assignIds(route);
    for (engine::Object* r : scene.roots())
        if (r != &route) toRest.assignIds(*r);
    std::set<std::string> used;
    scene.forEachObject([&](engine::Object& o) {
        const bool inRoute = isBelow(o, route);
        for (const auto& b : o.components()) {
            engine::Behaviour& behaviour = *b;
            const engine::TypeInfo* info = registry.find(typeid(behaviour));
            if (!info) continue;
            for (const engine::FieldInfo& f : info->fields) {
                const void* self = info->self(behaviour);
                Json plain = f.write(self, none);
                bool toRoute = f.write(self, intoRoute) != plain;
                bool toScene = f.write(self, toRest) != plain;
                const std::string where = info->name + "." + f.name + " on \"" + o.name() + "\"";
                if (inRoute && toScene)
                    throw std::runtime_error(where + " refers out of the route, which its bundle cannot carry");
                if (inRoute || !toRoute) continue;
                if (toScene) throw std::runtime_error(where + " refers both into the route and to the scene");
                Json value = f.write(self, intoRoute);
                collectStrings(value, used);
                links.links.push_back({&o, info->name, f.name, value.dump()});
            }
        }
    });
    route.visit(true, [&](const engine::Object& o) {
        const std::string& id = *intoRoute.idOf(&o);
        if (used.count(id)) links.objects.push_back({id, o.name(), RouteLinks::pathOf(route, o)});
        return true;
    });
    scene.destroyImmediate(&route);
}

void buildRouteScene(engine::Scene& scene, const LineGeometry& line, AssetSink& sink, const LineSounds& sounds) {
    // First of the scene, so the route is in place before any other behaviour wakes.
    engine::Object* holder = place(scene, nullptr, "Route Holder");
    holder->addComponent<RouteInstatiator>();
    auto* links = holder->addComponent<RouteLinks>();

    // The route as its bundle holds it (the bundle's own meshes stay out of the scene's files) ...
    const std::string& name = line.line().name;
    engine::Object* route = place(scene, nullptr, name);
    AssetSink withRoute;
    DrivingSceneResult built = buildDrivingScene(scene, line, withRoute, name, {route, true});
    for (const auto& [path, bytes] : withRoute.files())
        if (path.rfind(name + "/", 0) != 0) sink.text(path, bytes);
    // ... the level around it, as every line's scene gets it ...
    addLineLevel(scene, built, sink, sounds);
    // ... and the route out again, its references kept as links.
    detachRoute(scene, *route, *links);
}

}  // namespace railcab::world
