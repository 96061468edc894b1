#pragma once
// The constant data of the eight built-in journeys and the rules that go with it.
#include <array>
#include <optional>
#include <string>

class LoadingScreenData;

namespace JourneyCatalogue {

constexpr int kBuiltInJourneys = 8;
constexpr int kFirstDownloadableJourney = 9;

struct JourneyTexts {
    const char* source;
    const char* destination;
    const char* middleStation;  // one-character text between source and destination
    const char* trainName;
};

struct JourneyRules {
    int reverse;           // "REVERSE_JOURNEY"
    int menuDefaultSlot;   // locomotive and coach slot the journey list selects
    int levelDefaultSlot;  // locomotive and coach slot of the level controller's table
    const char* scenerySet;
};

// Entries for journeys 1..8; nullopt for any other number.
std::optional<JourneyTexts> texts(int journey);
std::optional<JourneyRules> rules(int journey);
// Price in coins that opens journey 2..8; nullopt for journey 1 (always open) and unknown journeys.
std::optional<int> price(int journey);
// "Unlock @ <price> Coin" while closed, "Let's Go! >>" once open.
std::string loadButtonLabel(int journey, bool open);

// The eight loading tips; tip n is tips()[n - 1].
const std::array<const char*, 8>& tips();

// Route index of a journey: journey - 1 up to journey 8, journey - 9 from 9 on; -1 (none) below journey 1.
int routeIndex(int journey);

// Rewrites "COMPLETED_JOURNEY" from the stored coin balance alone: the highest journey whose price the balance
// reaches, nothing below 5000; nothing is deducted, and a lower count than the stored one is written too.
void LevelCompletedOnXPNextButton();

// Journey-list and level versions of the default-slot and direction writes for the selected journey.
void MenuDefaultTrainAccordingToJourney();   // "DEFAULT_SELECT_TRAIN_ENGINE", "DEFAULT_COACH_SELECT"
void LevelDefaultTrainAccordingToJourney();  // "DEFAULT_SELECT_ENGINE", "DEFAULT_COACH_TRAIN_SELECT"
void DetectSelectedJourney();                // "REVERSE_JOURNEY"

// The texts of a loading screen, filled by the rules below; fields a rule leaves alone keep their value.
struct LoadingScreenTexts {
    std::string trainName, source, destination, middleStation, tip;
};
// Each uses the live loading-screen data (LoadingScreenData::_loadingScreenData) for the journey texts and tip.
void fillMenuLoadingScreen(LoadingScreenData& data, LoadingScreenTexts& screen);
void fillLevelLoadingScreen(LoadingScreenData& data, LoadingScreenTexts& screen);
void fillGoHomeLoadingScreen(LoadingScreenData& data, LoadingScreenTexts& screen);

}  // namespace JourneyCatalogue
