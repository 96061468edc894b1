#pragma once
// Registers the UI behaviour types, their fields and bindable operations, and the UI enums, so scene files
// can build canvases and widgets and wire their events to operations by name.
namespace engine {

class TypeRegistry;

void registerUiTypes(TypeRegistry& registry);

}  // namespace engine
