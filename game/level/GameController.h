#pragma once
// GameController — the level controller of the driving scene, on the object "GameController" where the
// trackside triggers look it up. It owns the HUD's panels — gameplay (the cab controls), pause, crash, time-out
// and completion; at most one shows at a time — pauses and resumes, keeps the pause panel's sound settings,
// leaves the level (retry, home, next journey) with a loading screen, fills the completion panel and keeps
// the books (coins, open journeys, statistics), and restarts the run after a crash once a rewarded video has
// granted the second chance.
//
// The triggers decide when a run completes or crashes (LevelComplete, LevelFail, MidStationNotStopSimFail);
// this class shows the result. The scene binds its buttons and sliders to the operations below.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Slider;
class Sprite;
class Text;
struct AsyncOperation;
}  // namespace engine
class LevelTimer;
class SpeedController;

class GameController : public engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // --- scene: panels and controls ---
    engine::Ref<engine::Object> _gamePlayPanel, _pausePanel, _crashPanel, _timeOutPanel, _completePanel;
    engine::Ref<engine::Slider> _speedSlider;  // the throttle
    SpritePtr _radioButtonSelect, _radioButtonDeselect;
    engine::Ref<engine::Image> _musicRadionButton, _soundRadioButton;
    engine::Ref<engine::Object> _musicSlider, _soundSlider;    // each holds a Slider, 0..1
    engine::Ref<engine::Object> _musicSymbole, _soundSymbole;  // each holds an Image
    SpritePtr soundSymboleOff, SoundSymboleON;
    // The loading screen of the exits.
    engine::Ref<engine::Image> _fillImage;  // progress bar, fill amount 0..1
    engine::Ref<engine::Text> _loadingTrainName, _loadingSourceName, _loadingDestinationName, _loadingMidStation, _tips;
    engine::Ref<engine::Text> _percentageLoadingTxt;
    engine::Ref<engine::Animator> bgFade;  // fades the loading screen in on its bool "bgFade"
    // The completion panel.
    engine::Ref<engine::Text> _distanceCovered, _usedTime, _earnedXP, _getRewarded;
    engine::Ref<engine::Object> DoubleCoinButton, NextButton, HomeButton;
    // The pantograph: the button that raises it (pulsing until pressed), the HUD's indicator and its sound.
    engine::Ref<engine::Object> _pantoButton;
    SpritePtr _openedPantoImage;
    engine::Ref<engine::Image> _offPantoImage;
    engine::Ref<engine::AudioSource> _pantoSound;
    // The HUD's signal indicator and stop message (reset on respawn).
    engine::Ref<engine::Image> _redImageSiganl, _greenImageSiganl, _baseImageSiganl;
    engine::Ref<engine::Object> stopMsg;
    engine::Ref<LevelTimer> _leveltimer;
    engine::Ref<::SpeedController> SpeedController;

    // --- found at start-up, or set by the crash triggers ---
    engine::Ref<engine::Object> _playerEngine;  // tagged "player_engine"
    engine::Vec3 _playerStartPos{0};            // u, locomotive at start-up
    engine::Vec3 _playerLastPos{0};             // u, locomotive when the last end panel showed
    engine::Ref<engine::Object> _hittedAITrain;  // the AI train hit; empty when the obstacle was a block
    engine::Ref<engine::Object> _hittedObj;      // the block hit
    std::shared_ptr<engine::AsyncOperation> ao;  // the scene load in progress

    // 1 = the level was left by the next-journey button; the menu then opens its journey list.
    static inline int nextOk = 0;

    static constexpr float kRespawnPanelDelay = 4;    // s until the cab controls return after a respawn
    static constexpr float kBlockReturnDelay = 3;     // s a hit block stays away after a respawn
    static constexpr float kSignalOffDelay = 3;       // s until the HUD signal goes dark after a respawn
    static constexpr float kSelfRaisingPantograph = 1.5f;  // s a locomotive takes to raise its own pantograph
    static const engine::Vec3 kNextButtonPlace;       // where the home button goes when there is no next journey

    void start() override;
    void update() override;

    // --- bound operations ---
    void GamePauseButton();
    void ResumeGameAfterPause();
    void SoundButton();
    void MusicButton();
    void OnValueChangedOfSoundSlider();
    void OnValueChangedOfMusicSlider();
    void SoundOkButton();
    void PauseRetry();
    void PauseHomeALL();
    void LoadNextJourney();
    void LoadingScreenFillData();
    void LoadingScreenFillDataGoToHome();
    void PantoPlaybutton();
    void PantoOffPlayPanelOn();
    void watchcontinuegame();
    void AfterWatchVideoDoubleCoin();
    void DefaultTrainAccordingToJourney();
    void DetectSelectedJourney();

    // --- panels; the triggers call the end panels ---
    void GamePlayPanelActive();
    void PausePanelActive();
    void CrashPanelActive();
    void TimePanelActive();
    void CompletePanelActive();

    // --- the second chance ---
    void WatchRespwanVideo();  // a "Continue" reward was granted
    void HitTrain102();        // respawn after a block or a missed stop
    void HitTrain103();        // respawn after an AI train
    void InvokeSignaleOff();

    void CompletePanelDetails();
    void LevelCompletedOnXPNextButton();

private:
    void showOnly(engine::Object* panel);
    void recordLastPosition();
    void respawn();
    void restartTrain();
    void resetSignal();
    void selectVolumeTab(bool sound);  // the sound tab's slider and symbol, or the music tab's
    void setVolumeSlider(const engine::Ref<engine::Object>& slider, float value);
    void showSymbol(const engine::Ref<engine::Object>& symbol, float value);
    void loadAsync(int buildIndex);
    bool pantographRaisesItself() const;
    engine::Routine returnBlock(engine::Ref<engine::Object> block);

    bool timedOut_ = false;  // the time-out panel has been shown once
};
