#include "game/content/RouteInstatiator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/content/BundleCache.h"
#include "game/content/RouteLinks.h"

void RouteInstatiator::awake() {
    std::string error;
    auto prefab = BundleCache::loadTemplate(BundleCache::kRouteFolder, BundleCache::kRouteBundle, error);
    if (!prefab || prefab->holder().roots().empty()) {
        engine::Log::error("Route: cannot place " + BundleCache::filePath(BundleCache::kRouteFolder, BundleCache::kRouteBundle) +
                           ": " + (error.empty() ? "it holds no template" : error) + "; back to the menu");
        if (engine::Runtime* runtime = engine::Runtime::currentOrNull()) runtime->loadScene(0);
        return;
    }
    engine::Object* route = scene().instantiate(*prefab, engine::Vec3(0), engine::math::identity());
    placed_ = route;
    if (auto* links = object().getComponent<RouteLinks>()) links->apply(*route);
}
