#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the level's behaviours: timer, controller, stops, completion and failure, scenery switching.
void registerLevelTypes(engine::TypeRegistry& registry);
