#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the presentation behaviours (cameras, sound).
void registerPresentationTypes(engine::TypeRegistry& registry);
