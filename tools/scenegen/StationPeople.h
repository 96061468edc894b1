#pragma once
// The people of a described line: a crowd of simple animated characters on the platforms of every station,
// shown as the player's train comes up to the station and hidden again once it has left, and walkers going
// round the forecourt of every station with a building.
//
// A crowd is shown by a start volume 500 u before its station and hidden by a stop volume 150 u beyond it, as
// the trains of each layout group that pass or stop there run; those volumes sit in the group's scenery set.
// Where a journey of the group starts at the station (beyond its start volume), the crowd stands there from
// the level's start.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

constexpr double kCrowdShowDistance = 500;  // u before a station where its crowd appears
constexpr double kCrowdHideDistance = 150;  // u beyond it where the crowd goes

// `groups`: the layout groups' scenery sets by group index; `parent`: where the crowds and walkers go.
void buildStationPeople(engine::Scene& scene, const LineGeometry& geometry, AssetSink& sink, const std::string& assetPrefix,
                        engine::Object* parent, const std::vector<engine::Object*>& groups);

}  // namespace railcab::world
