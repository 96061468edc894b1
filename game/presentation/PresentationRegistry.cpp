#include "game/presentation/PresentationRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/CameraRegistry.h"
#include "game/presentation/LightingRegistry.h"
#include "game/presentation/SoundManager.h"

void registerPresentationTypes(engine::TypeRegistry& registry) {
    registerCameraTypes(registry);
    registerLightingTypes(registry);

    using S = SoundManager;
    registry.type<S>("SoundManager")
        .field("_allStationAudioClip", &S::_allStationAudioClip)
        .field("_allSpeedSourceClip", &S::_allSpeedSourceClip)
        .field("_DiseleAudioClips", &S::_DiseleAudioClips)
        .field("_allHornAudioClip", &S::_allHornAudioClip)
        .field("_hornSound", &S::_hornSound)
        .field("_crossingSound", &S::_crossingSound)
        .field("_crashSound", &S::_crashSound)
        .field("_levelCompleteSound", &S::_levelCompleteSound)
        .field("_stationAnnoSound", &S::_stationAnnoSound)
        .field("_breakSound", &S::_breakSound)
        .field("_breakScratch", &S::_breakScratch)
        .field("_playerTrain", &S::_playerTrain)
        .field("_playerRigidBody", &S::_playerRigidBody)
        .field("_playerSound", &S::_playerSound)
        .field("_engineAudioSourceObject", &S::_engineAudioSourceObject)
        .field("clipNo", &S::clipNo)
        .field("_magnitude", &S::_magnitude)
        .field("_hornPressed", &S::_hornPressed)
        .op("HornPressedON", &S::HornPressedON)
        .op("HornPressedOFF", &S::HornPressedOFF)
        .op("PlayCrossingSound", &S::PlayCrossingSound)
        .op("CrashSound", &S::CrashSound)
        .op("LevelCompleteSound", &S::LevelCompleteSound)
        .op("PlayScreatchSound", &S::PlayScreatchSound);
}
