#pragma once
// The game's side of the type registry: every game behaviour type, its editable fields and its bindable
// operations. The app and the scene tests call this once at start-up, after the engine modules' own
// registerXxxTypes().
#include "engine/core/TypeRegistry.h"

void registerGameTypes(engine::TypeRegistry& registry);
