#pragma once
// Registers the physics behaviours (bodies, colliders, joints, wheels) with their editable fields, and the
// physics enums, so that scene files can create them.
namespace engine {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
