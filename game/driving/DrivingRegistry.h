#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the cab controls and the train assemblers.
void registerDrivingTypes(engine::TypeRegistry& registry);
