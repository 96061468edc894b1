#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the wallet and the loading-screen data.
void registerDataTypes(engine::TypeRegistry& registry);
