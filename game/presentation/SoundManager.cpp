/*
 * Picks clips, volumes and positions from fixed tables, then steps the level's continuous sounds
 * once a frame. start() finds the locomotive and its sources, and lateUpdate() measures the speed
 * from them and runs the idle, running, horn and squeal rules on it. The horn button and the brake
 * leave flags that lateUpdate() turns into sound, while the crash, bell and completion sounds play
 * at once through playOnce().
 */
#include "game/presentation/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/AudioFade.h"
#include "game/presentation/RoadCrossingEntryPoint.h"

namespace {

constexpr float kIdleBelow = 5;          // u/s: the idle engine plays below this speed
constexpr float kIdleVolume = 0.3f;
constexpr float kIdleFade = 0.01f;       // volume per frame
constexpr float kHornFade = 0.01f;
constexpr float kSquealFade = 0.015f;
constexpr float kSquealFullSpeed = 55;   // u/s: the squeal's volume is speed / this, at most kSquealMax
constexpr float kSquealMax = 0.4f;

// The same 1 to 8 that startStationPosition() has positions for, so a change to one range concerns
// the other.
bool isBuiltInJourney(int journey) { return journey >= 1 && journey <= 8; }

}  // namespace

// Leaves a sounding source alone, so a rule can call this every frame and the clip still runs to
// its end instead of restarting.
void SoundManager::playOnce(engine::AudioSource* source) {
    if (source && source->isActiveAndEnabled() && !source->isPlaying()) source->play();
}

// ---- tables ----

std::optional<engine::Vec3> SoundManager::startStationPosition(int journey) {
    switch (journey) {
        case 1: case 2: case 5: return engine::Vec3(-57.7f, 59.4f, -68);
        case 4: case 6: case 7: return engine::Vec3(-57.7f, 59.4f, 15978.92f);
        case 3: case 8: return engine::Vec3(133.2f, 59.4f, 7276.9f);
        default: return std::nullopt;
    }
}

std::optional<engine::Vec3> SoundManager::stationPosition(int station) {
    switch (station) {
        case 1: return engine::Vec3(-57.7f, 59.4f, -68);
        case 2: return engine::Vec3(69, 59.4f, 3528.4f);
        case 3: case 6: return engine::Vec3(133.2f, 59.4f, 7276.9f);
        case 4: return engine::Vec3(-563, 59.4f, 10873);
        case 5: case 7: return engine::Vec3(-57.7f, 59.4f, 15978.92f);
        case 8: return engine::Vec3(347, 0, -9540);
        default: return std::nullopt;
    }
}

// Each band includes its lower bound and excludes its upper one: 2.9 disables the source, 3
// enables it with clip 0 at volume 0.4, and 30 gives clip 3 at 0.5.
std::optional<SoundManager::RunningBand> SoundManager::runningBand(float v) {
    if (v < 3) return RunningBand{false, std::nullopt, -1};
    if (v < 10) return RunningBand{true, 0.4f, 0};
    if (v < 20) return RunningBand{std::nullopt, 0.4f, 1};
    if (v < 30) return RunningBand{std::nullopt, 0.4f, 2};
    if (v < 40) return RunningBand{std::nullopt, 0.5f, 3};
    if (v < 55) return RunningBand{std::nullopt, 0.5f, 4};
    return std::nullopt;
}

int SoundManager::hornClipForSlot(int slot) {
    if (slot == 1) return 0;
    if (slot == 2) return 1;
    if (slot >= 3 && slot <= 6) return 2;
    return -1;
}

std::optional<int> SoundManager::selectedSlot() {
    switch (Pref::get(Keys::QUICK_PLAY)) {
        case 1: return Pref::get(Keys::SELECTED_TRAIN);
        case 0: return Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE);
        default: return std::nullopt;
    }
}

// ---- start-up ----

void SoundManager::start() {
    // A first run straight into a journey has no stored volume yet: full volume, as the menu's first run writes.
    engine::AudioListener::setVolume(Pref::volume(Keys::SOUND_VOLUME));

    _playerTrain = scene().findWithTag("player_engine");
    if (_playerTrain) {
        _playerRigidBody = _playerTrain->getComponent<engine::Rigidbody>();
        _playerSound = _playerTrain->getComponent<engine::AudioSource>();
    }
    if (engine::Object* idle = scene().findWithTag("engine_sound_tag"))
        _engineAudioSourceObject = idle->getComponent<engine::AudioSource>();

    // _playScratch and _hornPlayDetact are static and survive a scene load, so a brake held or a
    // horn marked in the last level would otherwise carry over into this one.
    _hornPressed = false;
    _playScratch = false;
    _hornPlayDetact = 0;

    // The source is moved before AnnoucementClipChange() plays it, so the announcement starts from
    // the journey's own station.
    StationAudioSourcePositionChange();
    AnnoucementClipChange();
    ChangeHornClip();
}

void SoundManager::StationAudioSourcePositionChange() {
    if (!_stationAnnoSound) return;
    if (auto at = startStationPosition(Pref::get(Keys::SELECTED_JOURNEY))) _stationAnnoSound->object().setPosition(*at);
}

void SoundManager::AnnoucementClipChange() {
    if (!_stationAnnoSound) return;
    // With no clips in the list, the source plays whatever clip it already holds; this check also
    // keeps the fallback index 0 valid.
    if (!_allStationAudioClip.empty()) {
        const bool builtIn = isBuiltInJourney(Pref::get(Keys::SELECTED_JOURNEY));
        const int pick = builtIn ? engine::Random::range(0, int(_allStationAudioClip.size())) : 0;
        _stationAnnoSound->clip = _allStationAudioClip[std::size_t(pick)];
    }
    playOnce(_stationAnnoSound.get());
}

void SoundManager::ChangeHornClip() {
    // A QUICK_PLAY value other than 0 or 1 leaves clipNo as it was.
    if (auto slot = selectedSlot()) clipNo = *slot;
    const int clip = hornClipForSlot(clipNo);
    if (_hornSound && clip >= 0 && clip < int(_allHornAudioClip.size())) _hornSound->clip = _allHornAudioClip[std::size_t(clip)];
}

// ---- each frame ----

void SoundManager::lateUpdate() {
    // Without a body the speed counts as 0, which keeps the idle engine sounding.
    const float v = _playerRigidBody ? glm::length(_playerRigidBody->velocity()) : 0.f;
    // Must be stored before SpeedClipChange(), which takes the speed from this field and not as an
    // argument.
    _magnitude = v;
    if (_playerSound && _playerSound->isActiveAndEnabled() && !_playerSound->isPlaying()) _playerSound->play();
    updateIdle(v);
    SpeedClipChange();
    updateHorn();
    updateSqueal(v);
}

void SoundManager::updateIdle(float v) {
    engine::AudioSource* idle = _engineAudioSourceObject.get();
    if (!idle) return;
    if (v >= 0 && v < kIdleBelow) {
        if (!idle->isPlaying()) {
            // The fade-out has lowered the volume by the time the source stops, so it is set again
            // before each start.
            idle->volume = kIdleVolume;
            playOnce(idle);
        }
    } else if (v > kIdleBelow && idle->isPlaying()) {
        fadeOutStep(*idle, kIdleFade);
    }
}

void SoundManager::SpeedClipChange() {
    engine::AudioSource* running = _playerSound.get();
    if (!running) return;
    std::optional<RunningBand> band = runningBand(_magnitude);
    if (!band) return;
    if (band->enabled) running->setEnabled(*band->enabled);
    if (band->volume) running->volume = *band->volume;
    if (band->clip < 0) return;
    // The band gives the index and the slot decides which list it points into. The enabled state
    // and volume are already applied here, so they take effect even when no slot is selected.
    std::optional<int> slot = selectedSlot();
    if (!slot) return;
    const bool diesel = std::find(_dieselSlots.begin(), _dieselSlots.end(), *slot) != _dieselSlots.end();
    const Clips& clips = diesel ? _DiseleAudioClips : _allSpeedSourceClip;
    if (band->clip < int(clips.size())) running->clip = clips[std::size_t(band->clip)];
}

void SoundManager::updateHorn() {
    // The call repeats every frame while the button is down, so a horn pressed before the zone
    // still counts once the train is inside with the button held.
    if (_hornPressed) {
        PlayHornSound();
        return;
    }
    if (_hornSound) fadeOutStep(*_hornSound, kHornFade);
}

void SoundManager::updateSqueal(float v) {
    engine::AudioSource* squeal = _breakScratch.get();
    if (!squeal) return;
    if (_playScratch) {
        playOnce(squeal);
        // The squeal grows with speed up to its cap: 11 u/s gives 11 / 55 = 0.2, and 0.4 is
        // reached at 22 u/s.
        squeal->volume = std::clamp(v / kSquealFullSpeed, 0.f, kSquealMax);
    } else if (squeal->isPlaying()) {
        fadeOutStep(*squeal, kSquealFade);
    }
}

// ---- operations ----

void SoundManager::HornPressedON() {
    // An earlier release may have faded the horn down, so full volume is restored here; the sound
    // itself starts in the next lateUpdate().
    if (_hornSound) _hornSound->volume = 1;
    _hornPressed = true;
}

void SoundManager::HornPressedOFF() { _hornPressed = false; }

void SoundManager::PlayHornSound() {
    playOnce(_hornSound.get());
    // The mark does not depend on the sound: it is set even when the scene has no horn source.
    // RoadCrossingExitPoint resets it when it pays.
    if (RoadCrossingEntryPoint::_roadEntryPoint) _hornPlayDetact = 1;
}

void SoundManager::PlayCrossingSound() { playOnce(_crossingSound.get()); }

void SoundManager::CrashSound() { playOnce(_crashSound.get()); }

void SoundManager::LevelCompleteSound() { playOnce(_levelCompleteSound.get()); }

void SoundManager::PlayScreatchSound() { playOnce(_breakScratch.get()); }

void SoundManager::NextStationAudioSourcePositionChange(int station) {
    engine::AudioSource* announcement = _stationAnnoSound.get();
    if (!announcement) return;
    // playOnce() skips a playing source, so the object's first audio source is stopped before the
    // new clip is chosen and played.
    if (auto* first = announcement->object().getComponent<engine::AudioSource>()) first->stop();
    // A station below 1 wraps to a huge index here; the checks on the next line reject it before
    // the list is read.
    const std::size_t index = std::size_t(station - 1);
    if (station >= 1 && index < _stationNameClips.size() && _stationNameClips[index])
        announcement->clip = _stationNameClips[index];
    else if (isBuiltInJourney(Pref::get(Keys::SELECTED_JOURNEY)) && !_allStationAudioClip.empty())
        announcement->clip = _allStationAudioClip.front();
    playOnce(announcement);
    if (auto at = stationPosition(station)) announcement->object().setPosition(*at);
}
