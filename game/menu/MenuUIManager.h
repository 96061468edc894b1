#pragma once
// MenuUIManager — the menu scene's conductor: it switches between the five panels (main, information,
// settings, garage, journey list) and moves the menu camera between the station view and the garage view;
// it restores and applies the settings (graphics quality, sound and music volume, time of day); it does the
// first-run housekeeping of the cache and the tutorial; it shows the profile name and picture; it opens the
// outside web pages of the game's settings through the device service; and it quits, asking first while a
// route or locomotive download runs. The scene binds its buttons and sliders to the operations below.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class AudioSource;
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace engine
class MenuLocomotiveController;
class RouteBundleController;

class MenuUIManager : public engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // --- scene: panels, views and sounds ---
    engine::Ref<engine::Object> menuPanel, infoPanel, settingPanel, locomotivePanel, carearPanel;
    engine::Ref<engine::Object> _aboutUsPanel;
    engine::Ref<engine::Object> _myCamera;  // holds the menu camera
    engine::Ref<engine::Object> _menuScene, _GarageScene;  // the station and garage backdrops
    engine::Ref<engine::AudioSource> _homeSoundSource, _buttonTapSource;
    // --- scene: settings ---
    engine::Ref<engine::Object> _soundSlider, _musicSlider;    // each holds a Slider, 0..1
    engine::Ref<engine::Object> _soundSymbole, _musicSymbole;  // each holds an Image
    SpritePtr SoundSymboleON, soundSymboleOff;
    engine::Ref<engine::Image> _soundRadioButton, _musicRadionButton;
    SpritePtr _radioButtonSelect, _radioButtonDeselect;
    engine::Ref<engine::Image> autoSymbol, daySymbol, cloudySymbol, nightSymbol;  // tinted through their icon colour
    engine::Ref<engine::Image> autoBtnImg, dayBtnImg, cloudyBtnImg, nightBtnImg;
    engine::Color activeColor{1, 1, 1, 1}, deactiveColor{0.5f, 0.5f, 0.5f, 1};
    SpritePtr blueBaseImg, blackBaseImg;
    engine::Ref<engine::Image> qualityLevel1, qualityLevel2, qualityLevel3;
    // --- scene: the locomotive detail viewer ---
    std::vector<engine::Ref<engine::Object>> trainDetailList;
    engine::Ref<engine::Object> LeftArrow, RightArrow;
    // --- scene: profile ---
    engine::Ref<engine::Text> menuprofileName, garageProfileName;
    engine::Ref<engine::Image> menuProfilePic, garageProfilePic;
    std::string _userName;  // the name last shown
    SpritePtr _myImage;     // the profile picture last built
    // --- scene: quitting ---
    engine::Ref<engine::Object> stopDownloadingPop;
    engine::Ref<engine::Object> _exitQuestion;  // the exit confirmation, shown by ExitPanelActive
    engine::Ref<RouteBundleController> _routeBundleController;
    engine::Ref<MenuLocomotiveController> _menuLocoController;
    // The outside pages, from the game's settings (MenuLinks); empty: the button logs and opens nothing.
    std::string moreAppsUrl, privacyPolicyUrl, game1Url, socialPageUrl;

    static inline int qualityLevel = 2;  // 1 low, 2 medium, 3 high; kept across scene loads
    static inline int _trainselect = 0;  // page of the locomotive detail viewer

    // Camera poses of the two views.
    struct View {
        engine::Vec3 position, euler;  // u, degrees
        float fieldOfView, farClip;    // degrees, u
    };
    View mainView{{-108.18f, 54.41f, -139.08f}, {3.047f, -220.792f, 0}, 44.9f, 600};
    View garageView{{675, 525, -423}, {6.997f, 0, 0}, 60, 5000};

    static constexpr const char* kGuestName = "Welcome Guest";

    void awake() override;
    void start() override;

    // --- panels ---
    void MenuPanelActive();
    void CarearPanelActive();
    void LocomotivePanelActive();
    void InfoPanelActive();
    void SettingPanelActive();
    void ExitPanelActive();
    // --- settings ---
    void LowQuality();
    void MediumQuality();
    void HighQuality();
    void SetQualityLevel();
    void SoundButton();
    void MusicButton();
    void OnValueChangedOfSoundSlider();
    void OnValueChangedOfMusicSlider();
    void SoundOkButton();
    void SelectAutoJourney();
    void SelectDayJourney();
    void SelectCloudyJourney();
    void SelectNightJourney();
    // --- viewer, profile, about, pages ---
    void LocomotiveLeftArrow();
    void LocomotiveRightArrow();
    void AchievementDataFetch();
    void OpenAboutButton();
    void closeAboutPanel();
    void MoreApps();
    void PrivacyPolicy();
    void Game1Link();
    void FaceBookLink();
    void PlayMToA();
    // --- quitting ---
    void ApplicationExit();
    void StopDownloadingPopExit();
    void NoPopExit();
    void PlayButtonTapSound();

    // Garage unlocks back to a fresh start: only slot 1 of each kind open, no choice stored.
    static void ResetAllTrain();

private:
    enum class Panel { Main, Info, Settings, Garage, Journeys, None };
    void showPanel(Panel p);
    void placeCamera(const View& v);
    void selectVolumeTab(bool sound);
    void showSymbol(const engine::Ref<engine::Object>& symbol, float value);
    engine::Slider* slider(const engine::Ref<engine::Object>& o) const;
    void selectTime(const std::string& word);
    void showViewerPage();
    void openPage(const std::string& url, const char* what);
    void firstRun();
    void showProfileName(const std::string& name);
    engine::Routine profilePicture();
    bool downloadRuns() const;
};
