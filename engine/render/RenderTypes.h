#pragma once
// Registers the render behaviours (Camera, Light, MeshFilter, MeshRenderer, ParticleSystem, Animator,
// RenderSettings), their editable fields, bindable operations and enums. The app and tests call it once.
namespace engine {

class TypeRegistry;
void registerRenderTypes(TypeRegistry& registry);

}  // namespace engine
