/*
 * Runs the menu: it shows one panel at a time, places the camera for the main view or the garage,
 * and keeps quality, volumes and time of day in the stored preferences. start restores those,
 * filling in defaults first, and ends by asking the player service for a name that may arrive
 * later. Panel methods go through showPanel, which also sets the menu music's volume, while the
 * setting methods write the preference and refresh the widgets that show it. Quitting clears the
 * train and coach choices first, and asks the player when a download is running.
 */
#include "game/menu/MenuUIManager.h"

#include <filesystem>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/players/PlayerService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/data/PrefKeys.h"
#include "game/level/GameController.h"
#include "game/menu/MenuKeys.h"

namespace {

constexpr int kRouteScene = 2;  // build index of the downloaded route's scene
constexpr const char* kRouteFolder = "AllRoute";
constexpr const char* kRouteFile = "mtoa_route.assetBundles";

// Scene references may be empty; this helper and the two below skip them, so callers need no test
// of their own.
void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

void setSprite(const engine::Ref<engine::Image>& image, const MenuUIManager::SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}

// A stored volume: 0..1; anything else is read as full volume, with one line in the log.
float storedVolume(const Keys::FloatKey& key) {
    if (!Pref::has(key)) return 1;
    float v = Pref::get(key);
    // NaN fails both comparisons, so it too ends in the warning and reads as 1. The stored value
    // itself is not corrected here.
    if (v >= 0 && v <= 1) return v;
    engine::Log::warning("Menu: the stored " + key.name + " " + std::to_string(v) + " is not within 0..1; using 1");
    return 1;
}

}  // namespace

// ---- start-up ----

void MenuUIManager::awake() { MenuKeys::install(); }

void MenuUIManager::start() {
    // 1. quality
    if (Pref::has(Keys::quality)) {
        qualityLevel = Pref::get(Keys::quality);
        if (qualityLevel < 1 || qualityLevel > 3) {
            engine::Log::warning("Menu: the stored quality " + std::to_string(qualityLevel) + " is not 1, 2 or 3; using 2");
            // Also stores 2, so a bad value such as 7 is replaced and the warning does not come
            // back at the next start.
            MediumQuality();
        }
    } else {
        MediumQuality();
    }
    SetQualityLevel();
    // 2. a level may have left the sound paused
    engine::AudioListener::setPause(false);
    // 3. the panel to open
    if (GameController::nextOk == 1) CarearPanelActive();
    else if (GameController::nextOk == 0) MenuPanelActive();
    // Used once: with 1 the journey list opens this time, and the reset makes the next start of
    // the menu open the main panel unless something sets it again.
    GameController::nextOk = 0;
    // 4-5.
    SoundButton();
    engine::Device::setSleepTimeout(engine::Device::kNeverSleep);
    // 6-8. volumes and the time of day, defaults first
    for (auto [key, o] : {std::pair{&Keys::SOUND_VOLUME, &_soundSlider}, std::pair{&Keys::MUSIC_VOLUME, &_musicSlider}}) {
        // A key already stored is left alone. For a missing one the slider gets 1 and 1.0 is
        // stored, so the code below can read a first start like any other.
        if (Pref::has(*key)) continue;
        if (engine::Slider* s = slider(*o)) s->setValueWithoutNotify(1);
        Pref::set(*key, 1.0f);
    }
    if (!Pref::has(Keys::CHOOSED_TIME)) Pref::set(Keys::CHOOSED_TIME, std::string("DAY"));
    const float sound = storedVolume(Keys::SOUND_VOLUME), music = storedVolume(Keys::MUSIC_VOLUME);
    if (engine::Slider* s = slider(_soundSlider)) s->setValueWithoutNotify(sound);
    if (engine::Slider* s = slider(_musicSlider)) s->setValueWithoutNotify(music);
    showSymbol(_soundSymbole, sound);
    showSymbol(_musicSymbole, music);
    engine::AudioListener::setVolume(sound);
    if (_buttonTapSource) _buttonTapSource->volume = sound;
    // 9. the route cache's folder
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, so a folder that cannot be
    // created costs a log line and the start goes on. A folder that already exists is no error.
    std::filesystem::create_directories(engine::Files::persistentDataPath() / kRouteFolder, ec);
    if (ec) engine::Log::warning("Menu: cannot create the route folder: " + ec.message());
    // 10.
    const std::string time = Pref::get(Keys::CHOOSED_TIME);
    if (time == "AUTO") SelectAutoJourney();
    else if (time == "DAY") SelectDayJourney();
    else if (time == "CLOUDY") SelectCloudyJourney();
    else if (time == "NIGHT") SelectNightJourney();
    // 11.
    firstRun();
    AchievementDataFetch();
}

void MenuUIManager::firstRun() {
    // Only the key's presence counts, not its value: once it is stored this returns at once, so
    // writing a number other than 1 below would not make an existing installation fetch the route
    // again.
    if (Pref::has(Keys::ROUTE_VERSION)) return;
    const std::filesystem::path folder = engine::Files::persistentDataPath() / kRouteFolder;
    std::error_code ec;
    // A route saved by an older cache version would not load: it is fetched again.
    std::filesystem::remove(folder / kRouteFile, ec);
    // The tutorial key first, so a start killed between the two writes repeats only what is missing.
    if (!Pref::has(Keys::Tutorial_123)) Pref::set(Keys::Tutorial_123, 102);
    Pref::set(Keys::ROUTE_VERSION, 1.0f);
}

// ---- panels ----

void MenuUIManager::showPanel(Panel p) {
    // Each panel is switched by its own comparison, so choosing one turns the others off:
    // Panel::Garage leaves only locomotivePanel on. Panel::None turns all five panels off and
    // shows the exit question instead.
    setActive(menuPanel, p == Panel::Main);
    setActive(infoPanel, p == Panel::Info);
    setActive(settingPanel, p == Panel::Settings);
    setActive(locomotivePanel, p == Panel::Garage);
    setActive(carearPanel, p == Panel::Journeys);
    setActive(_exitQuestion, p == Panel::None);
    PlayButtonTapSound();
    // The menu music gives way to the trains in the journey list and the garage.
    if (_homeSoundSource) _homeSoundSource->volume = p == Panel::Garage || p == Panel::Journeys ? 0.0f : storedVolume(Keys::MUSIC_VOLUME);
}

// With no camera object nothing happens; an object without a Camera component still moves, but no
// lens values are set.
void MenuUIManager::placeCamera(const View& v) {
    if (!_myCamera) return;
    _myCamera->setPositionAndRotation(v.position, engine::math::euler(v.euler));
    if (auto* camera = _myCamera->getComponent<engine::Camera>()) {
        camera->fieldOfView = v.fieldOfView;
        camera->farClip = v.farClip;
    }
}

void MenuUIManager::MenuPanelActive() {
    showPanel(Panel::Main);
    placeCamera(mainView);
    setActive(_menuScene, true);
    setActive(_GarageScene, false);
}

// Swaps only the panel: the camera and the two scenes stay as they were, unlike in MenuPanelActive
// and LocomotivePanelActive, which set both. The info, settings and exit panels do the same.
void MenuUIManager::CarearPanelActive() { showPanel(Panel::Journeys); }

void MenuUIManager::LocomotivePanelActive() {
    showPanel(Panel::Garage);
    placeCamera(garageView);
    setActive(_menuScene, false);
    setActive(_GarageScene, true);
}

void MenuUIManager::InfoPanelActive() { showPanel(Panel::Info); }
void MenuUIManager::SettingPanelActive() { showPanel(Panel::Settings); }
void MenuUIManager::ExitPanelActive() { showPanel(Panel::None); }

// ---- quality ----

void MenuUIManager::LowQuality() {
    qualityLevel = 1;
    Pref::set(Keys::quality, 1);
    SetQualityLevel();
}

void MenuUIManager::MediumQuality() {
    qualityLevel = 2;
    Pref::set(Keys::quality, 2);
    SetQualityLevel();
}

void MenuUIManager::HighQuality() {
    qualityLevel = 3;
    Pref::set(Keys::quality, 3);
    SetQualityLevel();
}

void MenuUIManager::SetQualityLevel() {
    // Levels run from 1 to 3 but the device and the markers count from 0: level 3 becomes device
    // level 2 and shows the third marker. Outside that range nothing is applied.
    if (qualityLevel < 1 || qualityLevel > 3) return;
    engine::Device::setQualityLevel(qualityLevel - 1);
    const engine::Ref<engine::Image>* markers[] = {&qualityLevel1, &qualityLevel2, &qualityLevel3};
    for (int i = 0; i < 3; ++i)
        if (*markers[i]) (*markers[i])->object().setActive(i == qualityLevel - 1);
}

// ---- volume ----

engine::Slider* MenuUIManager::slider(const engine::Ref<engine::Object>& o) const {
    return o ? o->getComponent<engine::Slider>() : nullptr;
}

void MenuUIManager::showSymbol(const engine::Ref<engine::Object>& symbol, float value) {
    // Exactly 0 counts as off; 0.01 still shows the ON sprite. A missing object or Image component
    // is skipped.
    if (auto* image = symbol ? symbol->getComponent<engine::Image>() : nullptr)
        image->sprite = value != 0 ? SoundSymboleON : soundSymboleOff;
}

void MenuUIManager::selectVolumeTab(bool sound) {
    setSprite(_soundRadioButton, sound ? _radioButtonSelect : _radioButtonDeselect);
    setSprite(_musicRadionButton, sound ? _radioButtonDeselect : _radioButtonSelect);
    setActive(_soundSlider, sound);
    setActive(_soundSymbole, sound);
    setActive(_musicSlider, !sound);
    setActive(_musicSymbole, !sound);
    PlayButtonTapSound();
}

void MenuUIManager::SoundButton() { selectVolumeTab(true); }
void MenuUIManager::MusicButton() { selectVolumeTab(false); }

// Stores the value as the slider changes but leaves the listener's volume alone; SoundOkButton
// applies it.
void MenuUIManager::OnValueChangedOfSoundSlider() {
    engine::Slider* s = slider(_soundSlider);
    if (!s) return;
    showSymbol(_soundSymbole, s->value());
    Pref::set(Keys::SOUND_VOLUME, s->value());
}

void MenuUIManager::OnValueChangedOfMusicSlider() {
    engine::Slider* s = slider(_musicSlider);
    if (!s) return;
    showSymbol(_musicSymbole, s->value());
    Pref::set(Keys::MUSIC_VOLUME, s->value());
}

// Both sliders are stored before the panel changes: MenuPanelActive sets the music source from the
// stored MUSIC_VOLUME, so a later write would leave the old music volume playing.
void MenuUIManager::SoundOkButton() {
    if (engine::Slider* s = slider(_soundSlider)) Pref::set(Keys::SOUND_VOLUME, s->value());
    if (engine::Slider* s = slider(_musicSlider)) Pref::set(Keys::MUSIC_VOLUME, s->value());
    const float sound = storedVolume(Keys::SOUND_VOLUME);
    engine::AudioListener::setVolume(sound);
    if (_buttonTapSource) _buttonTapSource->volume = sound;
    PlayButtonTapSound();
    MenuPanelActive();
}

// ---- time of day ----

void MenuUIManager::selectTime(const std::string& word) {
    Pref::set(Keys::CHOOSED_TIME, word);
    // Pairs each word with its symbol and button image, so one pass marks the chosen pair and
    // resets the other three. For "NIGHT" the night symbol gets activeColor and its button
    // blueBaseImg.
    const std::pair<const char*, std::pair<engine::Ref<engine::Image>*, engine::Ref<engine::Image>*>> choices[] = {
        {"AUTO", {&autoSymbol, &autoBtnImg}},
        {"DAY", {&daySymbol, &dayBtnImg}},
        {"CLOUDY", {&cloudySymbol, &cloudyBtnImg}},
        {"NIGHT", {&nightSymbol, &nightBtnImg}}};
    for (const auto& [name, images] : choices) {
        const bool chosen = word == name;
        if (*images.first) (*images.first)->iconColor = chosen ? activeColor : deactiveColor;
        setSprite(*images.second, chosen ? blueBaseImg : blackBaseImg);
    }
}

void MenuUIManager::SelectAutoJourney() { selectTime("AUTO"); }
void MenuUIManager::SelectDayJourney() { selectTime("DAY"); }
void MenuUIManager::SelectCloudyJourney() { selectTime("CLOUDY"); }
void MenuUIManager::SelectNightJourney() { selectTime("NIGHT"); }

// ---- the locomotive detail viewer ----

void MenuUIManager::showViewerPage() {
    // _trainselect counts pages from 1: page 3 shows element 2 and hides the rest. The arrows
    // change only near the ends: reaching 2 brings back the left one hidden on 1, and reaching 4
    // the right one hidden on 5. Page 3 touches neither.
    for (std::size_t i = 0; i < trainDetailList.size(); ++i) setActive(trainDetailList[i], int(i) == _trainselect - 1);
    if (_trainselect == 1) setActive(LeftArrow, false);
    if (_trainselect == 2) setActive(LeftArrow, true);
    if (_trainselect == 4) setActive(RightArrow, true);
    if (_trainselect == 5) setActive(RightArrow, false);
}

void MenuUIManager::LocomotiveLeftArrow() {
    --_trainselect;
    showViewerPage();
}

void MenuUIManager::LocomotiveRightArrow() {
    ++_trainselect;
    showViewerPage();
}

// ---- profile ----

void MenuUIManager::showProfileName(const std::string& name) {
    setText(menuprofileName, name);
    setText(garageProfileName, name);
    _userName = name;
}

// The guest, or the name stored from an earlier sign-in, until the player service answers; then the signed-in
// player's name, which is stored. A sign-in that fails keeps what shows rather than a blank name.
void MenuUIManager::AchievementDataFetch() {
    const std::string stored = Pref::get(Keys::PROFILE_NAME);
    showProfileName(stored.empty() ? kGuestName : stored);
    startRoutine(profilePicture());
    // The answer can come after the manager is gone, so the callback holds a Ref and tests the
    // pointer it gives before using it.
    engine::Ref<MenuUIManager> self = this;
    engine::PlayerService::current().authenticate([self](bool signedIn) {
        MenuUIManager* live = self.get();
        const std::string name = engine::PlayerService::current().userName();
        if (!live || !signedIn || name.empty()) return;
        live->showProfileName(name);
        Pref::set(Keys::PROFILE_NAME, name);
        live->startRoutine(live->profilePicture());
    });
}

engine::Routine MenuUIManager::profilePicture() {
    // No player is signed in on this device: the slots keep the scene's default picture.
    co_return;
}

void MenuUIManager::OpenAboutButton() {
    engine::Log::info("achivement panel, or about panel");
    setActive(_aboutUsPanel, true);
}

void MenuUIManager::closeAboutPanel() { setActive(_aboutUsPanel, false); }

// ---- outside pages ----

void MenuUIManager::openPage(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::warning(std::string("Menu: no address is set for the ") + what + " page");
        return;
    }
    // The device service opens only http and https addresses and logs any other.
    engine::Device::openUrl(url);
}

void MenuUIManager::MoreApps() {
    openPage(moreAppsUrl, "more apps");
    PlayButtonTapSound();
}

void MenuUIManager::PrivacyPolicy() {
    openPage(privacyPolicyUrl, "privacy policy");
    PlayButtonTapSound();
}

void MenuUIManager::Game1Link() {
    openPage(game1Url, "other game");
    PlayButtonTapSound();
}

void MenuUIManager::FaceBookLink() {
    PlayButtonTapSound();
    openPage(socialPageUrl, "social");
}

void MenuUIManager::PlayMToA() { engine::Runtime::current().loadScene(kRouteScene); }

// ---- quitting ----

bool MenuUIManager::downloadRuns() const {
    // Both flags are read as true while idle: a false one means a download is running. An absent
    // controller counts as no download.
    return (_routeBundleController && !_routeBundleController->downloadOnRoute) ||
           (_menuLocoController && !_menuLocoController->downloadOn);
}

// Sets the selected train and coach and the keys of slots 2 to 8 to 0, sixteen writes in all. The
// key of slot 1 is not written.
void MenuUIManager::ResetAllTrain() {
    Pref::set(Keys::SELECTED_TRAIN, 0);
    for (int slot = 2; slot <= 8; ++slot) Pref::set(Keys::TRAIN(slot), 0);
    Pref::set(Keys::SELECTED_COACH, 0);
    for (int slot = 2; slot <= 8; ++slot) Pref::set(Keys::COACH(slot), 0);
}

void MenuUIManager::ApplicationExit() {
    PlayButtonTapSound();
    // While a download runs the game stays open and the pop-up decides: StopDownloadingPopExit
    // quits, NoPopExit closes it. Nothing is reset before that, so a player who stays keeps the
    // choices.
    if (downloadRuns()) {
        setActive(stopDownloadingPop, true);
        return;
    }
    ResetAllTrain();
    engine::Device::quit();
}

// Quits without asking downloadRuns again, since a download still running would only bring the
// pop-up back.
void MenuUIManager::StopDownloadingPopExit() {
    PlayButtonTapSound();
    ResetAllTrain();
    engine::Device::quit();
}

void MenuUIManager::NoPopExit() {
    PlayButtonTapSound();
    setActive(stopDownloadingPop, false);
}

void MenuUIManager::PlayButtonTapSound() {
    // A sound still playing is not restarted, so the two calls made in SoundOkButton, its own and
    // the one through showPanel, do not cut each other off.
    if (_buttonTapSource && !_buttonTapSource->isPlaying()) _buttonTapSource->play();
}
