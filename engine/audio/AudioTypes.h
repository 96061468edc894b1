#pragma once
// Registers the audio behaviours (AudioSource, AudioListener) and their fields with the type registry.
namespace engine {

class TypeRegistry;
void registerAudioTypes(TypeRegistry& registry);

}  // namespace engine
