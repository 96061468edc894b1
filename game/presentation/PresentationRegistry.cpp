/*
 * Registers the presentation behaviours by name, first through the camera, lighting, road traffic
 * and crowd groups, then directly for the sound types. A field ties a string to a data member, an
 * op ties one to a member function. The strings are separate from the C++ identifiers, so renaming
 * a member leaves its registered name as it was.
 */
#include "game/presentation/PresentationRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/CameraRegistry.h"
#include "game/presentation/CrossingSoundPlay.h"
#include "game/presentation/CrowdRegistry.h"
#include "game/presentation/LightingRegistry.h"
#include "game/presentation/PlayRoadCrossingBell.h"
#include "game/presentation/RoadTrafficRegistry.h"
#include "game/presentation/SoundManager.h"

void registerPresentationTypes(engine::TypeRegistry& registry) {
    registerCameraTypes(registry);
    registerLightingTypes(registry);
    registerRoadTrafficTypes(registry);
    registerCrowdTypes(registry);

    using S = SoundManager;
    // Fields and ops share one chain: the fields expose clips, sources and state, while the ops
    // make calls such as PlayHornSound reachable by name. Names repeat the members' exact
    // spelling, which must be kept when looking one up.
    registry.type<S>("SoundManager")
        .field("_allStationAudioClip", &S::_allStationAudioClip)
        .field("_allSpeedSourceClip", &S::_allSpeedSourceClip)
        .field("_DiseleAudioClips", &S::_DiseleAudioClips)
        .field("_dieselSlots", &S::_dieselSlots)
        .field("_allHornAudioClip", &S::_allHornAudioClip)
        .field("_stationNameClips", &S::_stationNameClips)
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
        .op("PlayHornSound", &S::PlayHornSound)
        .op("PlayCrossingSound", &S::PlayCrossingSound)
        .op("CrashSound", &S::CrashSound)
        .op("LevelCompleteSound", &S::LevelCompleteSound)
        .op("PlayScreatchSound", &S::PlayScreatchSound)
        .op("NextStationAudioSourcePositionChange", &S::NextStationAudioSourcePositionChange)
        .op("StationAudioSourcePositionChange", &S::StationAudioSourcePositionChange)
        .op("AnnoucementClipChange", &S::AnnoucementClipChange)
        .op("ChangeHornClip", &S::ChangeHornClip)
        .op("SpeedClipChange", &S::SpeedClipChange);

    // Its only field is the sound manager reference, which the behaviour finds for itself at
    // start-up.
    registry.type<PlayRoadCrossingBell>("PlayRoadCrossingBell").field("_soundManager", &PlayRoadCrossingBell::_soundManager);

    using C = CrossingSoundPlay;
    // The stage flags and measured distance are registered beside the scene's sources and
    // playOrNot. The distance limits and fade values are compile-time constants of the class, so
    // they have no registered name and change only in the header.
    registry.type<C>("CrossingSoundPlay")
        .field("_playerTrainEngine", &C::_playerTrainEngine)
        .field("_playerVec", &C::_playerVec)
        .field("_aiVec", &C::_aiVec)
        .field("_dist", &C::_dist)
        .field("_sound1_1", &C::_sound1_1)
        .field("_sound1_2", &C::_sound1_2)
        .field("_sound1_3", &C::_sound1_3)
        .field("_sound1_4", &C::_sound1_4)
        .field("i1", &C::i1)
        .field("i2", &C::i2)
        .field("i3", &C::i3)
        .field("i4", &C::i4)
        .field("playOrNot", &C::playOrNot)
        .op("PlayPassingClatter", &C::PlayPassingClatter);
}
