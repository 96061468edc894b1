/*
 * Keeps the journey list on stored keys: coinStep writes how many journeys are open, showJourney
 * writes the selected one, and later steps read them back. Both ways of starting a journey end in
 * startLoad, which puts up the loading screen and leaves a load operation in ao for update() to
 * poll. The download side asks the controllers whether they are idle: their downloadOn and
 * downloadOnRoute flags are true when idle and false during a download.
 * CheckAllJourneyDependencies then sets the pop-up's rows and buttons from what is present.
 */
#include "game/menu/JourneyLockUnlock.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/files/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Adverts.h"
#include "game/content/MenuCoachController.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "game/data/CoinManager.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/LoadingScreenData.h"
#include "game/data/PrefKeys.h"
#include "game/menu/LocomotiveEngineShow.h"
#include "game/menu/MenuUIManager.h"

namespace {

using JourneyCatalogue::kBuiltInJourneys;

// Gives null for an index outside the list as well as for an empty entry. Callers count on this:
// they pass journey - 9 or journey - 2 without a range check, and setActive ignores the null.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

void setActive(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

bool networkReachable() { return engine::Device::reachability() != engine::NetworkReachability::NotReachable; }

// The journey a button stands for: the number after the first character of its name ("J3" is journey 3).
bool journeyOfButton(const std::string& name, int& journey) {
    // Needs a character before the number and nothing after it: "J12" gives 12, while "J" and
    // "J3a" are refused. On a refusal the output may already hold the leading digits, so use it
    // only on true.
    if (name.size() < 2) return false;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), journey);
    return ec == std::errc() && end == name.data() + name.size();
}

bool slotLoaded(const std::vector<engine::Ref<engine::Object>>& models, int slot) {
    return slot >= 1 && slot <= int(models.size()) && models[std::size_t(slot - 1)];
}

}  // namespace

// Keeps the highest journey whose price the balance reaches, so every journey below it counts as
// open too. The price is dereferenced unchecked: the catalogue must have one for each journey from
// 2 to kBuiltInJourneys.
int JourneyLockUnlock::openJourneysFor(int coins) {
    int open = 1;
    for (int j = 2; j <= kBuiltInJourneys; ++j)
        if (coins >= *JourneyCatalogue::price(j)) open = j;
    return open;
}

RouteBundleController* JourneyLockUnlock::routeController() const { return object().getComponent<RouteBundleController>(); }

void JourneyLockUnlock::playTap() {
    if (_menuUIManager) _menuUIManager->PlayButtonTapSound();
}

// ---- opening the list ----

void JourneyLockUnlock::start() {
    Pref::set(Keys::COMPLETED_JOURNEY, kBuiltInJourneys);
    downloadingJornyNo = 0;
    if (RouteBundleController* route = routeController(); route && route->_progressObj) route->_progressObj->setActive(false);
    adcountpp = Pref::get(Keys::adcountpp);
    engineOK = coachOK = routeOK = false;
    // Rewrites COMPLETED_JOURNEY from the balance, so it must come before the read of that key
    // below.
    coinStep();
    _journeyList.clear();
    if (_journey)
        for (engine::Object* child : _journey->children()) _journeyList.emplace_back(child);
    const int open = Pref::get(Keys::COMPLETED_JOURNEY);
    // The list opens on the highest open journey.
    for (int i = 0; i < int(_journeyList.size()); ++i) {
        setActive(at(_journeyList, i), i == open - 1);
        setActive(at(_RouteSelecteBaseImageList, i), i == open - 1);
    }
    Pref::set(Keys::SELECTED_JOURNEY, open);
    // With a button still selected, SelectedJourney would take the journey from that button's name
    // instead of the stored key.
    if (auto* events = engine::EventSystem::current()) events->setSelectedGameObject(nullptr);
    SelectedJourney();
    if (downloadButton) downloadButtonImg = downloadButton->getComponent<engine::Image>();
    LoadAllfunction();
}

// The balance opens journeys by their prices, as the level's completion reckons them, and spends nothing.
void JourneyLockUnlock::coinStep() {
    int coins = CoinManager::coin = Pref::get(Keys::Coin);
    if (coins < 0) {
        engine::Log::warning("Journey list: the stored coin balance " + std::to_string(coins) + " is below 0; using 0");
        coins = CoinManager::coin = 0;
        Pref::set(Keys::Coin, 0);
    }
    const int open = openJourneysFor(coins);
    Pref::set(Keys::COMPLETED_JOURNEY, open);
    // objlock starts at journey 2. With 3 journeys open, icons 0 and 1 go off and those from index
    // 2 on, for journey 4 and up, are shown.
    for (int j = 2; j <= kBuiltInJourneys; ++j) setActive(at(objlock, j - 2), j > open);
}

// ---- selecting ----

void JourneyLockUnlock::SelectedJourney() {
    // The stored journey is only the fallback: a pressed object's name decides, and a name that
    // holds no journey number leaves the list as it was.
    int n = Pref::get(Keys::SELECTED_JOURNEY);
    engine::EventSystem* events = engine::EventSystem::current();
    if (engine::Object* pressed = events ? events->currentSelectedGameObject() : nullptr) {
        if (!journeyOfButton(pressed->name(), n)) return;
    }
    showJourney(n);
}

void JourneyLockUnlock::showJourney(int n) {
    for (int i = 0; i < int(_journeyList.size()); ++i) {
        setActive(at(_journeyList, i), i == n - 1);
        setActive(at(_RouteSelecteBaseImageList, i), i == n - 1);
    }
    Pref::set(Keys::SELECTED_JOURNEY, n);
    const int open = Pref::get(Keys::COMPLETED_JOURNEY);
    engine::Text* caption = at(allLoadText, n - 1);
    // A closed journey's caption changes only when the catalogue has a price for it; without one
    // it keeps the text it has.
    if (n > open) {
        setActive(at(allLoadButtons, n - 1), true);
        if (caption && JourneyCatalogue::price(n)) caption->setText(JourneyCatalogue::loadButtonLabel(n, false));
    } else if (caption && n >= 1 && n <= kBuiltInJourneys) {
        caption->setText(JourneyCatalogue::loadButtonLabel(n, true));
    }
    if (RouteBundleController* route = routeController(); route && downloadButtonImg && n == route->JrnyNo)
        downloadButtonImg->sprite = blackImg;
    Pref::set(Keys::SELECTED_JOURNEY, n);
    playTap();
    LoadAllfunction();
}

void JourneyLockUnlock::ShowJourney(int journey) {
    if (journey < 1 || journey > int(_journeyList.size())) return;
    if (auto* events = engine::EventSystem::current()) events->setSelectedGameObject(nullptr);
    showJourney(journey);
}

void JourneyLockUnlock::NextJourney() {
    const int count = int(_journeyList.size());
    // The journey counts from 1 and the remainder from 0, so the step wraps: with 9 panels, 4 % 9
    // + 1 is 5 and 9 % 9 + 1 is 1.
    if (count) ShowJourney(Pref::get(Keys::SELECTED_JOURNEY) % count + 1);
}

void JourneyLockUnlock::PreviousJourney() {
    const int count = int(_journeyList.size());
    // Adding the count first keeps journey 1 from a negative remainder: with 9 panels it gives (1
    // + 9 - 2) % 9 + 1 = 9, and journey 5 gives 12 % 9 + 1 = 4.
    if (count) ShowJourney((Pref::get(Keys::SELECTED_JOURNEY) + count - 2) % count + 1);
}

void JourneyLockUnlock::LoadAllfunction() {
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    JourneyCatalogue::DetectSelectedJourney();
    LoadingScreenFillData();
}

void JourneyLockUnlock::LoadingScreenFillData() {
    LoadingScreenData* data = LoadingScreenData::_loadingScreenData;
    if (!data) return;
    auto text = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); };
    // Starts from the texts now on screen, so a field the catalogue leaves alone is written back
    // unchanged. The order here must match the struct's members.
    JourneyCatalogue::LoadingScreenTexts screen{text(_loadingTrainName), text(_loadingSourceName),
                                                text(_loadingDestinationName), text(_loadingMidStation),
                                                text(_tipsText)};
    JourneyCatalogue::fillMenuLoadingScreen(*data, screen);
    for (auto [t, s] : {std::pair{&_loadingTrainName, &screen.trainName}, std::pair{&_loadingSourceName, &screen.source},
                        std::pair{&_loadingDestinationName, &screen.destination},
                        std::pair{&_loadingMidStation, &screen.middleStation}, std::pair{&_tipsText, &screen.tip}})
        if (*t) (*t)->setText(*s);
}

void JourneyLockUnlock::HideJourneyDetails() {
    for (auto& panel : _journeyList) setActive(panel.get(), false);
}

// ---- starting ----

void JourneyLockUnlock::LoadLevelJourney() {
    Adverts::current().showInterstitial();
    // A running route download holds the start back with a warning; a menu without the route
    // controller passes this test.
    if (RouteBundleController* route = routeController(); route && !route->downloadOnRoute) {
        setActive(letsGoWarnPopUp.get(), true);
        return;
    }
    const int n = Pref::get(Keys::SELECTED_JOURNEY);
    if (n > Pref::get(Keys::COMPLETED_JOURNEY) || n > kBuiltInJourneys) return;
    Pref::set(Keys::QUICK_PLAY, 0);
    startLoad(kDrivingScene);
}

void JourneyLockUnlock::QuickPlayLevelLoad() {
    Pref::set(Keys::adcountpp, ++adcountpp);
    // The count is stored as well, so it outlasts this menu: from 0 the first start stores 1, the
    // second reaches 2, asks for the advert and goes back to 0.
    if (adcountpp >= 2) {
        Adverts::current().showInterstitial();
        adcountpp = 0;
        Pref::set(Keys::adcountpp, 0);
    }
    Pref::set(Keys::QUICK_PLAY, 1);
    // The clamp keeps the upper bound of the draw within the built-in journeys even if the stored
    // count is 0 or too high.
    const int open = std::clamp(Pref::get(Keys::COMPLETED_JOURNEY), 1, kBuiltInJourneys);
    const int n = engine::Random::range(1, open + 1);
    Pref::set(Keys::SELECTED_JOURNEY, n);
    LoadingScreenFillData();
    JourneyCatalogue::DetectSelectedJourney();
    playTap();
    if (n <= kBuiltInJourneys) startLoad(kDrivingScene);
}

void JourneyLockUnlock::startLoad(const std::string& scene) {
    setActive(_loadingScreen.get(), true);
    if (fillImage) fillImage->fillAmount = 0;
    engine::Log::info("Journey list: loading journey " + std::to_string(Pref::get(Keys::SELECTED_JOURNEY)));
    ao = engine::Runtime::current().loadSceneAsync(scene);
}

void JourneyLockUnlock::update() {
    if (!ao) return;
    // Progress is a fraction: 0.456 fills the bar that far and shows as 46%.
    if (fillImage) fillImage->fillAmount = ao->progress;
    if (_percentageLoadingTxt && fillImage)
        _percentageLoadingTxt->setText(std::to_string(std::lround(fillImage->fillAmount * 100)) + "%");
    if (ao->failed) {
        // The menu stays: the loading screen goes, the player may try again.
        engine::Log::error("Journey list: the journey could not be loaded: " + ao->error);
        setActive(_loadingScreen.get(), false);
        // Dropping the operation ends the polling; otherwise the same failure would be logged
        // again on every update.
        ao.reset();
    }
}

// ---- downloads ----

void JourneyLockUnlock::NewDownLoadButton() {
    // Both checks come before any change, so a refused tap neither disables the button nor
    // replaces downloadingJornyNo.
    if (!networkReachable()) {
        setActive(noInternetWarnPopUp.get(), true);
        return;
    }
    RouteBundleController* route = routeController();
    if (route && !route->downloadOnRoute) {
        setActive(multipleDownloadWarnPopUp.get(), true);
        return;
    }
    engine::EventSystem* events = engine::EventSystem::current();
    selectedButtondown = events ? events->currentSelectedGameObject() : nullptr;
    if (auto* b = selectedButtondown ? selectedButtondown->getComponent<engine::Button>() : nullptr) b->interactable = false;
    if (route) route->RouteDownloader(tempRouteName);
    downloadingJornyNo = Pref::get(Keys::SELECTED_JOURNEY);
}

void JourneyLockUnlock::ShowLoadButton(int buttonNo) {
    setActive(at(allLoadButtons, buttonNo - 1), true);
    if (playNowButton) playNowButton->interactable = true;
    if (PlayNowImg) PlayNowImg->sprite = playNowBright;
}

// Brings a row to one of its two end states; its button works only while the item is absent.
void JourneyLockUnlock::setRow(Row& row, bool present) {
    if (row.caption) row.caption->setText(present ? "COMPLETE" : "DOWNLOAD");
    if (row.percentage) row.percentage->setText(present ? "100%" : "0%");
    if (row.fill) row.fill->fillAmount = present ? 1.0f : 0.0f;
    if (auto* b = row.button ? row.button->getComponent<engine::Button>() : nullptr) b->interactable = !present;
    if (row.buttonImage) row.buttonImage->sprite = present ? downloadDullSprt : downloadBrightSprt;
}

// Checks locomotive, coaches and route in turn, sets each one's row and OK flag, and offers the
// start only when all three hold. A model in the garage's default slot counts as present, and so
// does a value of 2 under NO_ENGINE or NO_COACH.
void JourneyLockUnlock::CheckAllJourneyDependencies(const std::string& routNm, int jrnyNo) {
    JourneyCatalogue::MenuDefaultTrainAccordingToJourney();
    LocomotiveEngineShow* garage = _locomotiveEngineShow.get();
    const bool engine = (garage && slotLoaded(garage->newEngineList, Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE))) ||
                        Pref::get(Keys::NO_ENGINE) == 2;
    if (engine) engine::Log::info("Asset is available in the memory");
    setRow(engineRow, engineOK = engine);
    const bool coach = (garage && slotLoaded(garage->newCoachList, Pref::get(Keys::DEFAULT_COACH_SELECT))) ||
                       Pref::get(Keys::NO_COACH) == 2;
    setRow(coachRow, coachOK = coach);
    RouteBundleController* route = routeController();
    // The stored mark alone is not enough: the file must be in AllRoute too, so one deleted since
    // then shows as DOWNLOAD. With the error_code form a file system error counts as absent
    // instead of throwing.
    if (Pref::get(Keys::routeDownloaded(jrnyNo)) == 1) {
        const std::filesystem::path folder = engine::Files::persistentDataPath() / "AllRoute";
        std::error_code ec;
        routeOK = std::filesystem::exists(folder / (routNm + ".assetBundles"), ec);
        setRow(routeRow, routeOK);
    } else if (!route || route->downloadOnRoute) {
        // With no mark and a download running, neither branch is taken, so the row keeps its
        // progress and routeOK its value.
        setRow(routeRow, routeOK = false);
    }
    const bool ready = engineOK && coachOK && routeOK;
    setActive(at(allLoadButtons, jrnyNo - 1), ready);
    // The list starts at journey 9, which is index 0; journeys 1 to 8 give negative indexes, for
    // which at() returns null.
    setActive(at(allDownloadButtons, jrnyNo - 9), !ready);
    if (playNowButton) playNowButton->interactable = ready;
    if (PlayNowImg) PlayNowImg->sprite = ready ? playNowBright : playNowDul;
}

void JourneyLockUnlock::JourneyLocoDownLoader() {
    if (!networkReachable()) {
        setActive(noInternetWarnPopUp.get(), true);
        return;
    }
    if (_menuLocoController) _menuLocoController->EngineDownloader(Pref::get(Keys::SELECTED_ENGINE_NAME));
}

void JourneyLockUnlock::JourneyCoachDownLoader() {
    if (!networkReachable()) {
        setActive(noInternetWarnPopUp.get(), true);
        return;
    }
    if (_menuCoachController) _menuCoachController->CoachDownloader(Pref::get(Keys::SELECTED_COACH_NAME));
}

// ---- pop-ups ----

// The pop-up opens on what the device holds now.
void JourneyLockUnlock::OpenMultiplePopUp() {
    setActive(_multipleDwnldPopUp.get(), true);
    CheckAllJourneyDependencies(tempRouteName, Pref::get(Keys::SELECTED_JOURNEY));
}

void JourneyLockUnlock::CancelMultiplePopUp() {
    RouteBundleController* route = routeController();
    const bool idle = (!_menuLocoController || _menuLocoController->downloadOn) &&
                      (!_menuCoachController || _menuCoachController->downloadOn) && (!route || route->downloadOnRoute);
    // One call serves both cases: with everything idle it closes the dependency pop-up, otherwise
    // it leaves that open and brings up the warning.
    setActive(idle ? _multipleDwnldPopUp.get() : letsGoWarnPopUp.get(), !idle);
}

// Cancels whichever downloads are running, closes both pop-ups and checks again. The route flag
// must be back to idle before that check, because an unmarked route's row is reset only when
// downloadOnRoute is true.
void JourneyLockUnlock::YesClkOnWarnPopUp() {
    if (MenuCoachController* c = _menuCoachController.get(); c && !c->downloadOn) {
        c->downloadOn = true;
        // The routines stop before the request is disposed, so none of them goes on with a request
        // that is gone.
        c->stopAllRoutines();
        if (c->wwwCoach) c->wwwCoach->dispose();
        c->wwwCoach.reset();
    }
    if (MenuLocomotiveController* l = _menuLocoController.get(); l && !l->downloadOn) {
        l->downloadOn = true;
        l->stopAllRoutines();
        if (l->wwwEngine) l->wwwEngine->dispose();
        l->wwwEngine.reset();
    }
    if (RouteBundleController* route = routeController(); route && !route->downloadOnRoute) {
        if (route->fakeDownloadOn) {
            route->FakeDownloadWWWDispose();
        } else {
            route->downloadOnRoute = true;
            route->StopRouteCouroutine();
            if (route->wwwRoute) route->wwwRoute->dispose();
            route->wwwRoute.reset();
        }
    }
    setActive(letsGoWarnPopUp.get(), false);
    setActive(_multipleDwnldPopUp.get(), false);
    tempRouteName = "mtoa_route";
    CheckAllJourneyDependencies("mtoa_route", Pref::get(Keys::SELECTED_JOURNEY));
}

void JourneyLockUnlock::CancelAllPopUp() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::Object* pressed = events ? events->currentSelectedGameObject() : nullptr;
    // Hides the pressed button's direct parent, so one handler can serve several pop-ups as long
    // as the button sits directly under the object to be hidden.
    if (pressed && pressed->parent()) pressed->parent()->setActive(false);
}
