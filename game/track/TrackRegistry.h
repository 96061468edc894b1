#pragma once
// Registers the track system's behaviours, records and enums, so that scene files can create and set them.
namespace engine {
class TypeRegistry;
}

namespace Oxbrin::Track {

void registerTrackTypes(engine::TypeRegistry& registry);

}  // namespace Oxbrin::Track
