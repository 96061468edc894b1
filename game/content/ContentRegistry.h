#pragma once
// Registers the content-delivery types (download controllers, route placement) with their fields and bound
// operations.
#include "engine/core/TypeRegistry.h"

void registerContentTypes(engine::TypeRegistry& registry);
