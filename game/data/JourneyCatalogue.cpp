/*
 * Holds fixed tables for the built-in journeys and turns the selected journey number into stored
 * settings and screen texts. Lookups check the number before indexing and return nullopt outside
 * their range, and the functions that write settings then leave the stored values alone. The
 * loading-screen functions work through LoadingScreenData, which writes the journey texts to
 * preferences, and then copy them from there, so that write has to come first.
 */
#include "game/data/JourneyCatalogue.h"

#include "engine/core/Log.h"
#include "game/data/LoadingScreenData.h"
#include "game/data/PrefKeys.h"

namespace JourneyCatalogue {
namespace {

// Row 0 is journey 1. The array size is fixed, so a row left out would still compile and give null
// texts.
constexpr JourneyTexts kTexts[kBuiltInJourneys] = {
    {"Londan", "Newport", "1", "Eurostar Super"},
    {"Cardiff", "Oxford", "2", "TGV Luxury"},
    {"Reading", "Bristol", "1", "KTX swift"},
    {"Petchway", "Reading", "1", "Eurostar Superfast"},
    {"Grantham", "Oxford", "3", "Italio SubExpress"},
    {"peterborough", "swindon", "3", "Ice CityExpress"},
    {"Cambridge", "Londan", "0", "TGv UnderSpeed"},
    {"Oxford", "Londan", "0", "KAROILL superSpeed"},
};

// Each row follows the member order of JourneyRules: journey 3 is {0, 2, 1, ...}, so it runs
// forward with menu slot 2 and level slot 1.
constexpr JourneyRules kRules[kBuiltInJourneys] = {
    {0, 2, 3, "_howarahToLucknow"}, {0, 4, 4, "_howarahToLucknow"}, {0, 2, 1, "_howarahToLucknow"},
    {1, 4, 4, "_LucknowTohowarah"}, {0, 2, 3, "_howarahToLucknow"}, {1, 2, 1, "_LucknowTohowarah"},
    {1, 3, 3, "_DelhiToAgra"},      {0, 4, 5, "_AgraToDelhi"},
};

// Prices of journeys 2..8.
constexpr int kPrices[kBuiltInJourneys - 1] = {5000, 10000, 22000, 38000, 60000, 95000, 120000};

// The last two literals join into one tip. The size 8 also appears in the return type of tips(),
// and ShowTips() draws its number for that many entries.
constexpr std::array<const char*, 8> kTips = {
    "Blow the Horn on Signals to Gain XP!",
    "Stop the Train on the Red Light to Avoid Accidents.",
    "Drive the Train within the Recommended Speed Limit to Gain XP!",
    "Train No 347812 is arriving shortly on Platform No 3!",
    "Gain XP to Unlock More Train Routes.",
    "You can Buy Exciting New Train Engines and Coaches from the Train Garage.",
    "May I Have Your Attention Please? Train No 564764 is delayed by 2 hours and 10 mins. ",
    "Train No 123023 will now arrive on Platform No 5 instead of Platform No 1. Inconvenience caused is deeply "
    "regretted.",
};

bool builtIn(int journey) { return journey >= 1 && journey <= kBuiltInJourneys; }

int selectedJourney() { return Pref::get(Keys::SELECTED_JOURNEY); }

// Train-name text by the quick-play rule: the journey's train in journey-list play, empty in quick play,
// unchanged for any other value.
void applyTrainName(LoadingScreenTexts& screen) {
    // Read once, so both tests below judge the same value.
    int quickPlay = Pref::get(Keys::QUICK_PLAY);
    if (quickPlay == 0) screen.trainName = Pref::get(Keys::JOURNEY_TRAIN_NAME);
    if (quickPlay == 1) screen.trainName.clear();
}

// The locomotive and the coach get the same slot number; levelTable only chooses which of the
// journey's two defaults that is.
void writeDefaultSlots(const Keys::IntKey& engineKey, const Keys::IntKey& coachKey, bool levelTable) {
    auto r = rules(selectedJourney());
    if (!r) return;
    int slot = levelTable ? r->levelDefaultSlot : r->menuDefaultSlot;
    Pref::set(engineKey, slot);
    Pref::set(coachKey, slot);
}

}  // namespace

std::optional<JourneyTexts> texts(int journey) {
    if (!builtIn(journey)) return std::nullopt;
    return kTexts[journey - 1];
}

std::optional<JourneyRules> rules(int journey) {
    if (!builtIn(journey)) return std::nullopt;
    return kRules[journey - 1];
}

std::optional<int> price(int journey) {
    // Journey 1 has no price, so the table starts at journey 2: journey 5 reads kPrices[3], which
    // is 38000.
    if (journey < 2 || journey > kBuiltInJourneys) return std::nullopt;
    return kPrices[journey - 2];
}

std::string loadButtonLabel(int journey, bool open) {
    auto p = price(journey);
    // A journey without a price counts as open whatever `open` says, which covers journey 1 and
    // the downloadable ones.
    if (open || !p) return "Let's Go! >>";
    return "Unlock @ " + std::to_string(*p) + " Coin";
}

const std::array<const char*, 8>& tips() { return kTips; }

// The journey comes from the preference file: below 1 there is no route, and no subtraction may wrap.
int routeIndex(int journey) {
    // The index starts again at 0 for downloadable journeys: 8 gives 7, 9 gives 0 and 10 gives 1.
    // Journeys 1 and 9 therefore share index 0, and the caller has to know which group it is in.
    if (journey < 1) return -1;
    return journey <= kBuiltInJourneys ? journey - 1 : journey - kFirstDownloadableJourney;
}

void LevelCompletedOnXPNextButton() {
    int balance = Pref::get(Keys::Coin);
    if (balance < kPrices[0]) return;
    for (int journey = 2; journey <= kBuiltInJourneys; ++journey) {
        // Stopping at the first price out of reach relies on ascending prices. A balance of 25000
        // writes 2, 3 and 4, then stops at 38000, leaving 4 stored.
        if (kPrices[journey - 2] > balance) break;
        Pref::set(Keys::COMPLETED_JOURNEY, journey);
    }
}

void MenuDefaultTrainAccordingToJourney() {
    writeDefaultSlots(Keys::DEFAULT_SELECT_TRAIN_ENGINE, Keys::DEFAULT_COACH_SELECT, false);
}

void LevelDefaultTrainAccordingToJourney() {
    writeDefaultSlots(Keys::DEFAULT_SELECT_ENGINE, Keys::DEFAULT_COACH_TRAIN_SELECT, true);
}

void DetectSelectedJourney() {
    if (auto r = rules(selectedJourney())) Pref::set(Keys::REVERSE_JOURNEY, r->reverse);
}

void fillMenuLoadingScreen(LoadingScreenData& data, LoadingScreenTexts& screen) {
    // Refreshes the stored texts before they are read below. For a journey outside the table it
    // writes nothing, so the screen shows the texts stored earlier.
    data.ShowLoadingData();
    applyTrainName(screen);
    screen.source = Pref::get(Keys::SOURCE_JOURNEY_NAME);
    screen.destination = Pref::get(Keys::DESTINATION_JOURNEY_NAME);
    screen.middleStation = Pref::get(Keys::MIDDLE_STATION);
    data.ShowTips();
    screen.tip = data._tipsLine;
}

// Leaves the screen's source and tip as they were; the source is only logged.
void fillLevelLoadingScreen(LoadingScreenData& data, LoadingScreenTexts& screen) {
    data.ShowLoadingData();
    engine::Log::info(Pref::get(Keys::SOURCE_JOURNEY_NAME));
    applyTrainName(screen);
    screen.destination = Pref::get(Keys::DESTINATION_JOURNEY_NAME);
    screen.middleStation = Pref::get(Keys::MIDDLE_STATION);
}

// Takes the stored train name whatever the quick-play setting is, and does not refresh the journey
// texts first.
void fillGoHomeLoadingScreen(LoadingScreenData& data, LoadingScreenTexts& screen) {
    screen.trainName = Pref::get(Keys::JOURNEY_TRAIN_NAME);
    screen.source = "Back";
    screen.destination = "Home";
    screen.middleStation = "To";
    data.ShowTips();
    screen.tip = data._tipsLine;
}

}  // namespace JourneyCatalogue
