#pragma once
namespace engine {
class TypeRegistry;
}

// The level crossings' types: the crossing zone and its horn reward, the barriers and hold lines, the road
// vehicles with their release and removal volumes, and the HUD's reward notice.
void registerRoadTrafficTypes(engine::TypeRegistry& registry);
