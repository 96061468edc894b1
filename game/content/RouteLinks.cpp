/*
 * Restores references into a route placed at run time, using child-index paths to find objects and
 * registered type information to set fields by name. apply() first maps each recorded id to an
 * object of the placed route, then reads each link's JSON into its field with those ids available.
 * pathOf() and find() are the two directions of the same path format, so a change to one needs the
 * same change in the other.
 */
#include "game/content/RouteLinks.h"

#include <charconv>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"

namespace {

// The first component of `o` registered as `type`, with its registration; {nullptr, nullptr} without one.
std::pair<engine::Behaviour*, const engine::TypeInfo*> componentOfType(engine::Object& o, const std::string& type) {
    // The name is compared with that of the component's dynamic type, so a component of a derived
    // class does not match its base class's name. Unregistered components are passed over.
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    for (const auto& b : o.components()) {
        engine::Behaviour& behaviour = *b;
        const engine::TypeInfo* info = registry.find(typeid(behaviour));
        if (info && info->name == type) return {&behaviour, info};
    }
    return {nullptr, nullptr};
}

}  // namespace

// Walks upwards and puts each index in front: for "3/0/12" the text grows from "12" to "0/12" to
// "3/0/12".
std::string RouteLinks::pathOf(const engine::Object& root, const engine::Object& o) {
    std::string path;
    for (const engine::Object* at = &o; at && at != &root; at = at->parent()) {
        const engine::Object* parent = at->parent();
        if (!parent) return "";  // not below root
        int index = 0;
        while (parent->child(index) != at) ++index;
        path = std::to_string(index) + (path.empty() ? "" : "/" + path);
    }
    return path;
}

engine::Object* RouteLinks::find(engine::Object& root, const std::string& path) {
    engine::Object* at = &root;
    std::size_t start = 0;
    while (at && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Stays -1 when the part is empty or not a number, which ends the search with nullptr
        // instead of picking child 0.
        int index = -1;
        std::from_chars(path.data() + start, path.data() + end, index);
        at = index >= 0 ? at->child(index) : nullptr;
        start = end + 1;
    }
    return at;
}

int RouteLinks::apply(engine::Object& route) {
    engine::ReadContext ctx;
    ctx.assets = engine::AssetDatabase::current();
    int missing = 0;
    for (const RouteObject& ro : objects) {
        engine::Object* o = find(route, ro.path);
        // The name check catches a path that leads to a different object in a changed route. Such
        // an id stays unregistered and is logged, but only failed links count in the returned
        // number.
        if (o && o->name() == ro.name) {
            ctx.registerObject(ro.id, o);
            continue;
        }
        engine::Log::warning("Route: the placed route has no \"" + ro.name + "\" at " +
                             (ro.path.empty() ? "its root" : ro.path));
    }
    for (const RouteLink& link : links) {
        std::string where = link.component + "." + link.field;
        auto [b, info] = link.target ? componentOfType(*link.target, link.component)
                                     : std::pair<engine::Behaviour*, const engine::TypeInfo*>{};
        const engine::FieldInfo* field = info ? info->field(link.field) : nullptr;
        engine::Json value = engine::Json::parse(link.value, nullptr, false);
        if (!field || value.is_discarded()) {
            engine::Log::warning("Route: cannot link " + where);
            ++missing;
            continue;
        }
        void* self = info->self(*b);
        // What the field held, to put back if the link fails half way (a list already resized, say).
        engine::WriteContext kept;
        kept.passThrough = true;
        const engine::Json before = field->write(self, kept);
        try {
            // Each link reads through its own copy of the context, so deferred work from one link
            // is not carried into the next. It runs inside the try block so that its exceptions
            // also restore the old value.
            engine::ReadContext one = ctx;
            field->read(self, value, one);
            one.runDeferred();
        } catch (const std::exception& e) {
            engine::Log::warning("Route: cannot link " + where + ": " + e.what());
            ++missing;
            engine::ReadContext back;
            // The saved JSON may refer to objects and assets outside it, so the lists gathered
            // while writing are needed to read it back.
            back.externalObjects = kept.externalObjects;
            back.externalAssets = kept.externalAssets;
            field->read(self, before, back);
            back.runDeferred();
        }
    }
    return missing;
}
