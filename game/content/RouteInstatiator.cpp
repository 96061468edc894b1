#include "game/content/RouteInstatiator.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/content/BundleCache.h"
#include "game/content/RouteLinks.h"
#include "game/data/PrefKeys.h"

namespace {

// The route's side file lists its journeys; the journey catalogue knows the direction of the built-in ones
// only, so the route's own entry says whether the selected journey runs in reverse.
void applyJourneyDirection(engine::AssetBundle& bundle) {
    std::string text, error;
    if (!bundle.readFile(std::string(BundleCache::kRouteBundle) + ".journeys.json", text, error)) return;
    engine::Json doc = engine::Json::parse(text, nullptr, false);
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    if (!doc.is_object() || !doc.contains("journeys") || !doc["journeys"].is_array()) return;
    for (const engine::Json& j : doc["journeys"]) {
        // The file comes with a download: an entry of another shape is passed over, never converted.
        if (!j.is_object() || !j.contains("journey") || !j["journey"].is_number_integer() || j["journey"] != journey ||
            !j.contains("reverse") || !j["reverse"].is_boolean())
            continue;
        Pref::set(Keys::REVERSE_JOURNEY, j["reverse"].get<bool>() ? 1 : 0);
        return;
    }
}

}  // namespace

void RouteInstatiator::awake() {
    const std::string file = BundleCache::filePath(BundleCache::kRouteFolder, BundleCache::kRouteBundle);
    std::string error;
    std::shared_ptr<engine::Prefab> prefab;
    engine::AssetDatabase* assets = engine::AssetDatabase::current();
    if (auto bundle = assets ? engine::AssetBundle::openFromFile(file, *assets, error) : nullptr) {
        prefab = bundle->loadAsset(BundleCache::kRouteBundle, error);
        if (prefab) applyJourneyDirection(*bundle);
        bundle->unload(true);
    }
    if (!prefab || prefab->holder().roots().empty()) {
        engine::Log::error("Route: cannot place " + file + ": " + (error.empty() ? "it holds no route" : error) +
                           "; back to the menu");
        if (engine::Runtime* runtime = engine::Runtime::currentOrNull()) runtime->loadScene(0);
        return;
    }
    engine::Object* route = scene().instantiate(*prefab, engine::Vec3(0), engine::math::identity());
    placed_ = route;
    if (auto* links = object().getComponent<RouteLinks>()) links->apply(*route);
}
