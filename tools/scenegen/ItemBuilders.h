#pragma once
// Trackside items by kind. Each kind has one builder that creates the item's objects (trigger volumes, the
// game behaviours that react to them when those are registered, and a simple visible model). To add a kind,
// write a builder and add it to the table in ItemBuilders.cpp.
#include <functional>
#include <map>
#include <string>

#include "tools/scenegen/LineBuilder.h"
#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

struct ItemContext {
    engine::Scene& scene;
    const LineGeometry& geometry;
    const TrackDef& track;
    const ItemDef& item;
    engine::Object* parent;  // the layout group's object, or the line's item folder
    AssetSink& sink;
    std::string assetPrefix;  // asset paths of generated meshes start with it
    TrackPose pose;           // the track at the item's chainage
    double facing = 1;        // +1 when the item's trains run with rising chainage, -1 against it
    std::string name;         // a scene-unique name for the item's root object
    ObjectRefs& named;  // objects items refer to (terrain sections, crossing trains, lamps), by name
    const std::vector<engine::Object*>* groups = nullptr;  // the layout groups' scenery sets, by group index
    const BuiltLine* built = nullptr;  // the line's pieces
};

using ItemBuilder = std::function<void(ItemContext&)>;

// The table of kinds; an unknown kind is a SourceError at the item's line.
const ItemBuilder& itemBuilder(const ItemDef& item);
// Items are built in stages so that those referred to come first (a signal's crossing train before the start
// point that releases it); lower stages first.
int itemStage(const ItemDef& item);

// A buffer stop across the track at `pose` (turned about when `facing` is -1): a solid buffer and its crash
// volume, tagged "start_fail_block". Used by the `block` items and the journeys' wrong-way blocks.
engine::Object* buildBlock(engine::Scene& scene, engine::Object* parent, const std::string& name, const TrackPose& pose,
                           double facing, AssetSink& sink, const std::string& assetPrefix);

// The item's value for `key`, or a SourceError at the item's line when it is missing.
const std::string& itemValue(const ItemDef& item, const std::string& key);

}  // namespace railcab::world
