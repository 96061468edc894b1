#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the autopilot.
void registerAutopilotTypes(engine::TypeRegistry& registry);
