#pragma once
// The rules' items of a line (route-format.md, "Item kinds"):
// - `aitrain` — an AI train parked on a track of the line, facing against its layout group's direction of
//   travel, frozen until its start point releases it; it then runs past the player on the other track.
// - `aitrainstart` — the start point on the player's track that releases the AI train of the same `ai=` name
//   (GeneralAITrainStart).
// - `traffic` — a short side line beside the track with a trolley that runs along it, and the boundary
//   volume near its far end that sends the trolley back to its start (ResetPositionTraffic,
//   TrafficVehicleBoundary).
#include "tools/scenegen/ItemBuilders.h"

namespace railcab::world {

void otherTrainItem(ItemContext& c);
void otherTrainStartItem(ItemContext& c);
void trafficItem(ItemContext& c);

}  // namespace railcab::world
