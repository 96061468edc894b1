#pragma once
// SoundManager — the driving scene's one sound controller, on the object "Sound Manager All Sources". It owns
// the level's audio sources: the locomotive's running sound by speed band, the idle engine, the horn, the brake
// squeal, the crossing bell, the crash and level-complete sounds and the station announcement.
//
// Other behaviours call it: the cab raises `_playScratch` while the brake is held, the station approach asks
// for the next-station announcement, the completion and crash handlers play their sounds, the crossing
// triggers ring the bell, and the crossings read `_hornPlayDetact`. Every source may be missing from a scene;
// an operation on a missing source does nothing.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

class SoundManager : public engine::Behaviour {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    // --- scene ---
    Clips _allStationAudioClip;   // station announcements
    Clips _allSpeedSourceClip;    // running sound, speed bands 0..4
    Clips _DiseleAudioClips;      // running sound, bands 0..4, of locomotive slot 1
    Clips _allHornAudioClip;      // horn clips 0..2
    engine::Ref<engine::AudioSource> _hornSound;
    engine::Ref<engine::AudioSource> _crossingSound;
    engine::Ref<engine::AudioSource> _crashSound;
    engine::Ref<engine::AudioSource> _levelCompleteSound;
    engine::Ref<engine::AudioSource> _stationAnnoSound;
    engine::Ref<engine::AudioSource> _breakSound;  // held by the scene; no rule plays it
    engine::Ref<engine::AudioSource> _breakScratch;

    // --- found at start-up ---
    engine::Ref<engine::Object> _playerTrain;          // tagged "player_engine"
    engine::Ref<engine::Rigidbody> _playerRigidBody;
    engine::Ref<engine::AudioSource> _playerSound;     // running sound, on the locomotive
    engine::Ref<engine::AudioSource> _engineAudioSourceObject;  // idle engine, tagged "engine_sound_tag"

    // --- running state ---
    int clipNo = 0;          // locomotive slot that chose the horn clip
    float _magnitude = 0;    // u/s, the locomotive's speed this frame
    bool _hornPressed = false;

    // Reset at every level start by start-up.
    static inline bool _playScratch = false;  // true while the brake button is held (written by the cab)
    static inline int _hornPlayDetact = 0;    // 1 once the horn sounded inside a road-crossing zone

    // --- bound operations ---
    void HornPressedON();   // the horn button's pointer down: volume 1, held
    void HornPressedOFF();  // its pointer up: the horn fades out
    void PlayCrossingSound();
    void CrashSound();
    void LevelCompleteSound();
    void PlayScreatchSound();

private:
    // Plays `source` unless it is missing or already playing.
    static void playOnce(engine::AudioSource* source);
};
