#include "game/presentation/PresentationRegistry.h"

#include "engine/core/Serialization.h"
#include "game/presentation/ChaseCamera.h"

void registerPresentationTypes(engine::TypeRegistry& registry) {
    registry.type<ChaseCamera>("ChaseCamera")
        .field("targetTag", &ChaseCamera::targetTag)
        .field("offset", &ChaseCamera::offset)
        .field("lookAt", &ChaseCamera::lookAt)
        .field("smoothing", &ChaseCamera::smoothing);
}
