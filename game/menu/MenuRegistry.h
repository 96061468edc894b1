#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the menu's behaviours: the menu manager, the journey list, the garage and its slot buttons.
void registerMenuTypes(engine::TypeRegistry& registry);
