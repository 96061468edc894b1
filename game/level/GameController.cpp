#include "game/level/GameController.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/ads/Achievements.h"
#include "game/ads/Adverts.h"
#include "game/data/CoinManager.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/LoadingScreenData.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTexts.h"
#include "game/level/LevelTimer.h"
#include "game/track/Track.h"

using engine::AudioListener;
using engine::Time;

// Where CompletePanelDetails() moves the Home button when the Next button is hidden.
const engine::Vec3 GameController::kNextButtonPlace{0, -212, 0};

namespace {

constexpr int kMenuScene = 0;

// Gives nullptr both for an unassigned object and for a missing component, so callers need a
// single test.
template <class T>
T* componentOf(const engine::Ref<engine::Object>& o) {
    return o ? o->getComponent<T>() : nullptr;
}

void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

// ---- start-up ----

void GameController::start() {
    // The HUD stays hidden until the pantograph is up (PantoOffPlayPanelOn).
    if (_gamePlayPanel) {
        _gamePlayPanel->setLocalScale(engine::Vec3(1));
        _gamePlayPanel->setLocalScale(engine::Vec3(0));
    } else {
        engine::Log::warning("GameController: no gameplay panel; the cab controls are not managed");
    }
    nextOk = 0;
    AudioListener::setPause(false);
    PantoPlaybutton();
    SoundButton();
    setVolumeSlider(_soundSlider, Pref::volume(Keys::SOUND_VOLUME));
    setVolumeSlider(_musicSlider, Pref::volume(Keys::MUSIC_VOLUME));
    _playerEngine = scene().findWithTag("player_engine");
    if (_playerEngine)
        _playerStartPos = _playerEngine->position();
    else
        engine::Log::warning("GameController: no object tagged player_engine; the completion distance is 0");
    engine::Device::setSleepTimeout(engine::Device::kNeverSleep);
    if (pantographRaisesItself()) {
        setActive(_pantoButton, false);
        PantoPlaybutton();
        // Nobody presses the hidden button: the cab controls return once the pantograph is up.
        invoke("PantoOffPlayPanelOn", kSelfRaisingPantograph);
    }
    Achievements::current().AllAchievementCondition();
}

// Reads the same keys by mode as TrainGenerationAdvance::choose(), so the two must change
// together. On the journey list only slot 1 raises its own pantograph; in quick play slots 1 and 7
// do. Any other mode leaves it to the button.
bool GameController::pantographRaisesItself() const {
    const int quickPlay = Pref::get(Keys::QUICK_PLAY);
    if (quickPlay == 0) return Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE) == 1;
    if (quickPlay == 1) {
        const int slot = Pref::get(Keys::SELECTED_TRAIN);
        return slot == 1 || slot == 7;
    }
    return false;
}

void GameController::update() {
    // Set once a scene load has begun. The percentage is taken from the fill image, so without
    // that image the text is not updated either; a fill of 0.456 reads 46%.
    if (ao) {
        if (_fillImage) _fillImage->fillAmount = ao->progress;
        if (_percentageLoadingTxt && _fillImage)
            _percentageLoadingTxt->setText(std::to_string(std::lround(_fillImage->fillAmount * 100)) + "%");
    }
    // The allotted time ends the run with the time-out panel, once, unless the run has already ended.
    if (timedOut_ || !_leveltimer || _leveltimer->_tempTime <= 0) return;
    if (LevelComplete::_levelCompleted || LevelFail::_levelFailed) return;
    // _Notime counts up: with 300 allotted, 299.9 carries on and 300 ends the run.
    if (_leveltimer->_Notime < _leveltimer->_tempTime) return;
    timedOut_ = true;
    TimePanelActive();
}

// ---- pantograph ----

void GameController::PantoPlaybutton() {
    if (auto* tween = componentOf<engine::Tween>(_pantoButton)) tween->play();
    if (_offPantoImage) _offPantoImage->sprite = _openedPantoImage;
    if (_pantoSound) _pantoSound->play();
}

// Reached by delayed call, by name, for a locomotive that raises its own pantograph, so renaming
// it means changing the string in start() too.
void GameController::PantoOffPlayPanelOn() {
    if (_gamePlayPanel) _gamePlayPanel->setLocalScale(engine::Vec3(1));
    setActive(_pantoButton, false);
}

// ---- panels ----

void GameController::showOnly(engine::Object* panel) {
    for (const auto* each : {&_gamePlayPanel, &_pausePanel, &_crashPanel, &_timeOutPanel, &_completePanel})
        if (*each && each->get() != panel) (*each)->setActive(false);
    if (panel) panel->setActive(true);
}

void GameController::GamePlayPanelActive() { showOnly(_gamePlayPanel.get()); }
void GameController::PausePanelActive() { showOnly(_pausePanel.get()); }

// Has to run before CompletePanelDetails(), which measures to this point. Without a player engine
// both points keep their earlier values.
void GameController::recordLastPosition() {
    if (_playerEngine) _playerLastPos = _playerEngine->position();
}

void GameController::CrashPanelActive() {
    recordLastPosition();
    AudioListener::setPause(true);
    showOnly(_crashPanel.get());
    Pref::set(Keys::TOTAL_CRASH_COUNT, 0);
}

void GameController::TimePanelActive() {
    recordLastPosition();
    if (_speedSlider) _speedSlider->setValue(0);
    AudioListener::setPause(true);
    showOnly(_timeOutPanel.get());
}

void GameController::CompletePanelActive() {
    recordLastPosition();
    AudioListener::setPause(true);
    showOnly(_completePanel.get());
    CompletePanelDetails();
}

// ---- pause and sound settings ----

void GameController::GamePauseButton() {
    // Pauses only a game running at normal speed, so a second press while paused does nothing.
    if (Time::timeScale() != 1) return;
    AudioListener::setPause(true);
    Time::setTimeScale(0);
    PausePanelActive();
}

void GameController::ResumeGameAfterPause() {
    // The game is resumed only if it was paused, but the volumes are saved in either case.
    if (Time::timeScale() == 0) {
        AudioListener::setPause(false);
        Time::setTimeScale(1);
        GamePlayPanelActive();
    }
    SoundOkButton();
}

void GameController::SoundOkButton() {
    if (auto* s = componentOf<engine::Slider>(_soundSlider)) Pref::set(Keys::SOUND_VOLUME, s->value());
    if (auto* s = componentOf<engine::Slider>(_musicSlider)) Pref::set(Keys::MUSIC_VOLUME, s->value());
    AudioListener::setVolume(Pref::volume(Keys::SOUND_VOLUME));
}

void GameController::SoundButton() { selectVolumeTab(true); }
void GameController::MusicButton() { selectVolumeTab(false); }

// The two tabs share one area: each radio button, slider and symbol of one tab is on exactly when
// its counterpart is off.
void GameController::selectVolumeTab(bool sound) {
    if (_soundRadioButton) _soundRadioButton->sprite = sound ? _radioButtonSelect : _radioButtonDeselect;
    if (_musicRadionButton) _musicRadionButton->sprite = sound ? _radioButtonDeselect : _radioButtonSelect;
    setActive(_soundSlider, sound);
    setActive(_soundSymbole, sound);
    setActive(_musicSlider, !sound);
    setActive(_musicSymbole, !sound);
}

void GameController::setVolumeSlider(const engine::Ref<engine::Object>& slider, float value) {
    if (auto* s = componentOf<engine::Slider>(slider)) s->setValue(value);
}

// Only a volume of exactly 0 shows the off symbol.
void GameController::showSymbol(const engine::Ref<engine::Object>& symbol, float value) {
    if (auto* image = componentOf<engine::Image>(symbol)) image->sprite = value != 0 ? SoundSymboleON : soundSymboleOff;
}

void GameController::OnValueChangedOfSoundSlider() {
    auto* s = componentOf<engine::Slider>(_soundSlider);
    if (!s) return;
    showSymbol(_soundSymbole, s->value());
    Pref::set(Keys::SOUND_VOLUME, s->value());
}

void GameController::OnValueChangedOfMusicSlider() {
    auto* s = componentOf<engine::Slider>(_musicSlider);
    if (!s) return;
    showSymbol(_musicSymbole, s->value());
    Pref::set(Keys::MUSIC_VOLUME, s->value());
}

// ---- leaving the level ----

void GameController::loadAsync(int buildIndex) {
    ao = engine::Runtime::current().loadSceneAsync(buildIndex);
}

void GameController::PauseRetry() {
    Adverts::current().showSceneChangeAdvert();
    setActive(_pausePanel, false);
    if (bgFade) bgFade->setBool("bgFade", true);
    // Pausing set the time scale to 0 and start() does not restore it, so the reloaded level would
    // otherwise stand still. The sound stays paused until start() releases it.
    Time::setTimeScale(1);
    AudioListener::setPause(true);
    SoundOkButton();
    ao = engine::Runtime::current().loadSceneAsync(scene().name());
}

void GameController::PauseHomeALL() {
    Adverts::current().showInterstitial();
    if (bgFade) bgFade->setBool("bgFade", true);
    AudioListener::setPause(false);
    Time::setTimeScale(1);
    // The sliders belong to this scene, so their values are stored before it is replaced.
    SoundOkButton();
    loadAsync(kMenuScene);
}

void GameController::LoadNextJourney() {
    Adverts::current().showSceneChangeAdvert();
    nextOk = 1;
    if (bgFade) bgFade->setBool("bgFade", true);
    // The completion panel paused the sound; the menu must not start silent.
    AudioListener::setPause(false);
    loadAsync(kMenuScene);
}

void GameController::LoadingScreenFillData() {
    LoadingScreenData* data = LoadingScreenData::_loadingScreenData;
    if (!data) {
        engine::Log::warning("GameController: no LoadingScreenData; the loading screen keeps its texts");
        return;
    }
    // Starts from the texts on screen, so a field the catalogue does not change keeps what it
    // shows.
    JourneyCatalogue::LoadingScreenTexts screen{_loadingTrainName ? _loadingTrainName->text : "",
                                                _loadingSourceName ? _loadingSourceName->text : "",
                                                _loadingDestinationName ? _loadingDestinationName->text : "",
                                                _loadingMidStation ? _loadingMidStation->text : "",
                                                _tips ? _tips->text : ""};
    JourneyCatalogue::fillLevelLoadingScreen(*data, screen);
    setText(_loadingTrainName, screen.trainName);
    setText(_loadingDestinationName, screen.destination);
    setText(_loadingMidStation, screen.middleStation);
}

void GameController::LoadingScreenFillDataGoToHome() {
    LoadingScreenData* data = LoadingScreenData::_loadingScreenData;
    if (!data) {
        engine::Log::warning("GameController: no LoadingScreenData; the loading screen keeps its texts");
        return;
    }
    // Starts from a fresh record instead of the texts on screen, and all five fields are written
    // back.
    JourneyCatalogue::LoadingScreenTexts screen;
    JourneyCatalogue::fillGoHomeLoadingScreen(*data, screen);
    setText(_loadingTrainName, screen.trainName);
    setText(_loadingSourceName, screen.source);
    setText(_loadingDestinationName, screen.destination);
    setText(_loadingMidStation, screen.middleStation);
    setText(_tips, screen.tip);
}

// ---- the completion panel ----

void GameController::CompletePanelDetails() {
    const float d = glm::distance(_playerStartPos, _playerLastPos);
    setText(_distanceCovered, " " + LevelTexts::km(d));
    LevelTimer* timer = _leveltimer.get();
    if (!timer) engine::Log::warning("GameController: no LevelTimer; the level's time, bonus and reward are 0");
    setText(_usedTime, LevelTexts::usedTime(timer ? timer->_Notime : 0));

    const int quickPlay = Pref::get(Keys::QUICK_PLAY);
    const float bonusXP = timer ? timer->_tempXP : 0;
    if (Pref::get(Keys::SELECTED_JOURNEY) == Pref::get(Keys::COMPLETED_JOURNEY) && quickPlay == 0) {
        LevelTimer::earningXP += bonusXP;
        const int bonusCoins = int(bonusXP) * 100;
        // The wallet writes its balance over "Coin" every frame, so the bonus goes into the balance too; the
        // store gets it now for the opening rule below, which reads the stored balance.
        CoinManager::earn(bonusCoins);
        Pref::add(Keys::Coin, bonusCoins);
    }
    const int reward = timer ? timer->_rewardMoney : 0;
    setText(_earnedXP, LevelTexts::plainNumber(LevelTimer::earningXP));
    setText(_getRewarded, std::to_string(reward));
    CoinManager::earn(reward);

    Pref::add(Keys::TOTAL_COMPLETED_DISTANCE, int(d / LevelTexts::kUnitsPerKm));
    Pref::add(Keys::TOTAL_CRASH_COUNT, 1);
    engine::Log::info("complete panel");
    LevelCompletedOnXPNextButton();

    if (quickPlay != 0) return;
    const bool nextJourneyOpen = Pref::get(Keys::SELECTED_JOURNEY) < Pref::get(Keys::COMPLETED_JOURNEY);
    setActive(NextButton, nextJourneyOpen);
    if (!nextJourneyOpen && HomeButton) HomeButton->setLocalPosition(kNextButtonPlace);
}

void GameController::LevelCompletedOnXPNextButton() { JourneyCatalogue::LevelCompletedOnXPNextButton(); }

void GameController::AfterWatchVideoDoubleCoin() {
    if (NextButton && DoubleCoinButton) NextButton->setLocalPosition(DoubleCoinButton->localPosition());
    setActive(DoubleCoinButton, false);
    const int reward = _leveltimer ? _leveltimer->_rewardMoney : 0;
    setText(_getRewarded, std::to_string(2 * reward));
    CoinManager::earn(2 * reward);
}

// ---- journey defaults ----

void GameController::DefaultTrainAccordingToJourney() { JourneyCatalogue::LevelDefaultTrainAccordingToJourney(); }
void GameController::DetectSelectedJourney() { JourneyCatalogue::DetectSelectedJourney(); }

// ---- the second chance ----

void GameController::watchcontinuegame() { Adverts::current().showRewardedVideo("Continue"); }

// Whether _hittedAITrain is set decides the case. The number stored in REWARD_VIDEO matches the
// handler that is called.
void GameController::WatchRespwanVideo() {
    if (!_hittedAITrain) {
        engine::Log::info("Hit wit block");
        Pref::set(Keys::REWARD_VIDEO, 102);
        HitTrain102();
    } else {
        engine::Log::info("train");
        Pref::set(Keys::REWARD_VIDEO, 103);
        HitTrain103();
    }
}

void GameController::restartTrain() {
    ::SpeedController* cab = SpeedController.get();
    if (!cab) {
        engine::Log::warning("GameController: no Speed Controller; the train is not restarted");
        return;
    }
    // The crash recovery turns the train round, into reverse. A train that was already reversing hit what
    // lies behind it, so it is turned forward instead; otherwise it would drive straight back into it.
    using Dir = ::SpeedController::ActDirection;
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    // The first track piece stands for the whole train. Normal running is Forward on a plain
    // journey and Backward on a reverse one, so Forward with REVERSE_JOURNEY 1 counts as
    // reversing. With no piece, or another value of the key, the train counts as not reversing.
    const bool reversing = (reverse == 0 || reverse == 1) && !cab->_selectedJourneyTracks.empty() &&
                           cab->_selectedJourneyTracks.front() &&
                           cab->_selectedJourneyTracks.front()->acceleration->direction !=
                               (reverse == 0 ? Dir::Forward : Dir::Backward);
    if (reversing) {
        cab->ForwardButton();
        cab->invoke("CallInvokeReverse", 1);
    } else {
        cab->ManullyZeroAllTrack();
    }
    cab->AllRigidbodyKinameticFalse();
}

// Clearing the failed flag also lets update() watch the time limit again. The crash panel goes at
// once, the cab controls return after the delay, and both happen even if restartTrain() finds no
// cab.
void GameController::respawn() {
    LevelFail::_levelFailed = false;
    restartTrain();
    setActive(_crashPanel, false);
    invoke("GamePlayPanelActive", kRespawnPanelDelay);
}

void GameController::HitTrain102() {
    respawn();
    if (_hittedObj) {
        // The block is hidden only for a while, so the train can get past it; returnBlock() puts
        // it back.
        _hittedObj->setActive(false);
        startRoutine(returnBlock(_hittedObj));
    }
    resetSignal();
}

// Takes the reference by value, because the routine outlives its caller and _hittedObj may name
// another block by the time the wait ends. That is also why _hittedObj is cleared only if it still
// names this block.
engine::Routine GameController::returnBlock(engine::Ref<engine::Object> block) {
    co_await engine::seconds(kBlockReturnDelay);
    if (!block) co_return;
    block->setActive(true);
    // Forgotten once back, so a later missed stop (which records no block) does not hide it again.
    if (_hittedObj.get() == block.get()) _hittedObj = nullptr;
}

void GameController::HitTrain103() {
    respawn();
    if (_hittedAITrain) _hittedAITrain->setActive(false);
    // The other train stays off. Forgetting it sends the next crash to the block case unless
    // another train is recorded.
    _hittedAITrain = nullptr;
    resetSignal();
}

void GameController::resetSignal() {
    // The base image shows whether a signal is on display; if it is off there is nothing to reset.
    // Otherwise the signal turns green, and the images go out after the delay.
    if (!_baseImageSiganl || !_baseImageSiganl->enabled()) return;
    if (_redImageSiganl) _redImageSiganl->setEnabled(false);
    if (_greenImageSiganl) _greenImageSiganl->setEnabled(true);
    setActive(stopMsg, false);
    invoke("InvokeSignaleOff", kSignalOffDelay);
}

void GameController::InvokeSignaleOff() {
    for (const auto* image : {&_redImageSiganl, &_greenImageSiganl, &_baseImageSiganl})
        if (*image) (*image)->setEnabled(false);
}
