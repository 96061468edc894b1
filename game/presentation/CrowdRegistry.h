#pragma once
namespace engine {
class TypeRegistry;
}

// The people of the line: station crowds shown as the train arrives, their characters' poses, and walkers on
// waypoint loops.
void registerCrowdTypes(engine::TypeRegistry& registry);
