#pragma once
namespace engine {
class TypeRegistry;
}

// The camera rig's types: the driving scene's rig and its bridge cameras, the cab's look-around, the
// alternative switchers and the simple follow cameras.
void registerCameraTypes(engine::TypeRegistry& registry);
