#pragma once
// JourneyLockUnlock — the menu's journey list (on the journey list panel, beside the route download
// controller). It shows one detail panel per journey, marks which journeys the coin balance has opened and
// what a closed one costs, remembers the selected journey, fills the loading screen and starts the driving
// scene behind it. Quick play (from the garage) starts a random open journey with the garage's train. Before
// the downloadable journey it checks that its route, locomotive and coaches are on the device and offers
// what is missing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/content/MenuViews.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
struct AsyncOperation;
}  // namespace engine
class LocomotiveEngineShow;
class MenuCoachController;
class MenuLocomotiveController;
class MenuUIManager;
class RouteBundleController;

class JourneyLockUnlock : public JourneyScreenView {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    static constexpr const char* kDrivingScene = "Dezora ve Ravedav";

    // --- scene: the list ---
    engine::Ref<engine::Object> _journey;  // its children are the journey detail panels, in journey order
    std::vector<engine::Ref<engine::Object>> _journeyList;  // filled at start-up; index journey - 1
    std::vector<engine::Ref<engine::Object>> _RouteSelecteBaseImageList;  // highlight of each journey's button
    std::vector<engine::Ref<engine::Object>> allLoadButtons;             // index journey - 1
    std::vector<engine::Ref<engine::Text>> allLoadText;                  // index journey - 1
    std::vector<engine::Ref<engine::Object>> allDownloadButtons;         // index journey - 9
    std::vector<engine::Ref<engine::Object>> objlock;                    // lock icons of journeys 2..8
    engine::Ref<MenuUIManager> _menuUIManager;
    // --- scene: the loading screen ---
    engine::Ref<engine::Object> _loadingScreen;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> _percentageLoadingTxt;
    engine::Ref<engine::Text> _loadingTrainName, _loadingSourceName, _loadingDestinationName, _loadingMidStation, _tipsText;
    std::shared_ptr<engine::AsyncOperation> ao;
    // --- scene: downloads ---
    engine::Ref<engine::Object> downloadButton;
    engine::Ref<engine::Image> downloadButtonImg;  // looked up at start-up
    SpritePtr blackImg;
    int downloadingJornyNo = 0;
    engine::Ref<engine::Object> selectedButtondown;
    std::string tempRouteName = "mtoa_route";
    bool engineOK = false, coachOK = false, routeOK = false;
    // Rows of the dependency pop-up: caption, percentage, button, fill, button image.
    struct Row {
        engine::Ref<engine::Text> caption, percentage;
        engine::Ref<engine::Object> button;
        engine::Ref<engine::Image> fill, buttonImage;
    };
    Row engineRow, coachRow, routeRow;
    SpritePtr downloadDullSprt, downloadBrightSprt;
    engine::Ref<engine::Button> playNowButton;
    engine::Ref<engine::Image> PlayNowImg;
    SpritePtr playNowDul, playNowBright;
    engine::Ref<engine::Object> _multipleDwnldPopUp, letsGoWarnPopUp, multipleDownloadWarnPopUp, noInternetWarnPopUp;
    engine::Ref<MenuCoachController> _menuCoachController;
    engine::Ref<MenuLocomotiveController> _menuLocoController;
    engine::Ref<LocomotiveEngineShow> _locomotiveEngineShow;
    int adcountpp = 0;  // copy of the stored quick-play advert counter

    void start() override;
    void update() override;

    // --- bound operations ---
    void SelectedJourney();
    void ShowJourney(int journey);  // selects `journey` as if its button were pressed (keys, pad)
    void NextJourney();
    void PreviousJourney();
    void LoadAllfunction();
    void LoadLevelJourney() override;
    void QuickPlayLevelLoad();
    void NewDownLoadButton();
    void ShowLoadButton(int buttonNo) override;
    void CheckAllJourneyDependencies(const std::string& routNm, int jrnyNo) override;
    void JourneyLocoDownLoader();
    void JourneyCoachDownLoader();
    void OpenMultiplePopUp();
    void CancelMultiplePopUp();
    void YesClkOnWarnPopUp();
    void CancelAllPopUp();
    void HideJourneyDetails();
    engine::Object* selectedButtondownObject() const override { return selectedButtondown.get(); }

    // The number of open journeys a balance opens: journey 1 and each journey whose price it reaches.
    static int openJourneysFor(int coins);

private:
    void coinStep();
    void showJourney(int journey);
    void LoadingScreenFillData();
    void startLoad(const std::string& scene);
    RouteBundleController* routeController() const;
    void setRow(Row& row, bool present);
    void playTap();
};
