#pragma once
// SoundManager — the driving scene's one sound controller, on the object "Sound Manager All Sources". It owns
// the level's audio sources: the locomotive's running sound by speed band, the idle engine, the horn, the brake
// squeal, the crossing bell, the crash and level-complete sounds and the station announcement.
//
// Other behaviours call it: the cab raises `_playScratch` while the brake is held, the station approach asks
// for the next-station announcement, the completion and crash handlers play their sounds, the crossing
// triggers ring the bell, and the crossings read `_hornPlayDetact`. Every source may be missing from a scene;
// an operation on a missing source does nothing.
//
// Start-up sets the master volume from "SOUND_VOLUME", finds the player's locomotive (built by the train
// assembler at wake-up), announces the start station and picks the horn for the locomotive slot. The
// per-frame rules run after all other per-frame work, so they see this frame's brake flag and speed.
#include <memory>
#include <optional>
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
    Clips _allStationAudioClip;   // station announcements; the first one is also the next-station default
    Clips _allSpeedSourceClip;    // running sound, speed bands 0..4
    Clips _DiseleAudioClips;      // running sound, bands 0..4, of the diesel slots
    // Locomotive slots that run on `_DiseleAudioClips`; every other slot runs on `_allSpeedSourceClip`. Slot 1
    // alone unless the scene knows more of its locomotives (the built-in scenes list every diesel).
    std::vector<int> _dieselSlots{1};
    Clips _allHornAudioClip;      // horn clips 0..2
    // Spoken "the next station is ..." of station number n at index n - 1 (empty where a number has none).
    // The next-station announcement names the station it plays at; without a clip it falls back to the first
    // of `_allStationAudioClip`.
    Clips _stationNameClips;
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
    void PlayHornSound();   // while held: sounds the horn, and marks it when inside a road-crossing zone
    void PlayCrossingSound();
    void CrashSound();
    void LevelCompleteSound();
    void PlayScreatchSound();
    // The station approach of station `station` (1..8): the announcement from that station's platform.
    void NextStationAudioSourcePositionChange(int station);
    void StationAudioSourcePositionChange();  // the announcement to the journey's start station
    void AnnoucementClipChange();             // the start-of-level announcement, played
    void ChangeHornClip();                    // the horn clip of the locomotive slot
    void SpeedClipChange();                   // the running sound's band for `_magnitude`

    void start() override;
    void lateUpdate() override;

    // --- the rules' tables, for the scene and the tests ---
    // Where the announcement stands at the start of journey `journey` (u); none: it stays where the scene put it.
    static std::optional<engine::Vec3> startStationPosition(int journey);
    // Where station `station`'s announcement plays (u); none outside 1..8.
    static std::optional<engine::Vec3> stationPosition(int station);
    // The running sound at speed `v` (u/s): whether the band sets the source's enabled state, its volume and
    // clip index. None at 55 u/s and above, where the last band's setting is kept.
    struct RunningBand {
        std::optional<bool> enabled;  // none: left as it is
        std::optional<float> volume;  // none (with no clip) below 3 u/s, where the source is only disabled
        int clip = -1;                // index into the band list; -1: none
    };
    static std::optional<RunningBand> runningBand(float v);
    // Horn clip index of a locomotive slot; -1 keeps the source's own clip.
    static int hornClipForSlot(int slot);

private:
    // The locomotive slot of the selection: "SELECTED_TRAIN" in quick play, "DEFAULT_SELECT_TRAIN_ENGINE" from
    // the journey list; none when "QUICK_PLAY" is neither.
    static std::optional<int> selectedSlot();
    void updateIdle(float v);
    void updateHorn();
    void updateSqueal(float v);
    // Plays `source` unless it is missing or already playing.
    static void playOnce(engine::AudioSource* source);
};
