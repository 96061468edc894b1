#pragma once
namespace engine {
class TypeRegistry;
}

// The time of day's types: the chosen mode, the automatic sun and moon, the emission switch, the 24-hour clock
// and the scenery panel.
void registerLightingTypes(engine::TypeRegistry& registry);
