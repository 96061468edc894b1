#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the presentation behaviours (cameras).
void registerPresentationTypes(engine::TypeRegistry& registry);
