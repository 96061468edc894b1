// The ten achievements from the statistics keys, reported at level start to the player service, and the
// desktop's local player service that keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/players/AchievementNotice.h"
#include "engine/platform/players/LocalPlayerService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AchievementList.h"
#include "game/ads/Achievements.h"
#include "game/data/PrefKeys.h"
#include "tests/level/LevelFixture.h"
#include "tools/scenegen/AdvertPieces.h"

namespace {

namespace fs = std::filesystem;
using level_test::LevelFixture;

// Builds ten made-up achievement definitions that both halves of the tests draw on. The statistics
// half hands their ids to Achievements, sets preference keys, starts a level or calls the check
// directly, and reads back what RecordingPlayers, installed as the player service, was told. The
// other half runs the real local service over a temporary folder and steps a Runtime, since its
// answers and notices are looked for after a frame. Ids are matched by position, so the order of
// this list is what gives an achievement its number.
std::vector<engine::AchievementDefinition> definitions() {
    std::vector<engine::AchievementDefinition> out;
    // The two characters after the common prefix count in tens and units: 1 ends in A1, 9 in A9
    // and 10 in B0, so the ids stay unique and equally long.
    for (int n = 1; n <= Achievements::kCount; ++n)
        out.push_back({"CgkIAAAAAAAAEAIQ" + std::string(1, char('A' + n / 10)) + char('0' + n % 10), "Title " + std::to_string(n), ""});
    return out;
}

// Keeps the order of the definitions, because the id at index 0 belongs to achievement 1 and
// numbers() turns positions back into numbers.
std::vector<std::string> idsOf(const std::vector<engine::AchievementDefinition>& defs) {
    std::vector<std::string> ids;
    for (const auto& d : defs) ids.push_back(d.id);
    return ids;
}

// Records the reports; signed in or not as the test says.
class RecordingPlayers : public engine::PlayerService {
public:
    bool signedIn = true;
    std::vector<std::pair<std::string, double>> reports;
    // Installing happens in the constructor and is undone in the destructor, so two of these alive
    // at once would replace each other, and the first to go would leave no service installed.
    RecordingPlayers() { install(this); }
    ~RecordingPlayers() override { install(nullptr); }
    void authenticate(Done) override { signedIn = true; }
    bool isAuthenticated() const override { return signedIn; }
    std::string userName() const override { return "tester"; }
    std::string userPicture() const override { return ""; }
    // The completion callback is dropped without being called. Code that waited for an answer
    // would wait forever here, so these tests look at the requests alone.
    void reportProgress(const std::string& id, double percent, Done) override { reports.push_back({id, percent}); }
    // Filled by a test before the list is opened; achievements() hands out a copy, so a later
    // change here does not reach a list already fetched.
    std::vector<engine::AchievementState> states;
    std::vector<engine::AchievementState> achievements() const override { return states; }
    // The achievement numbers (1..10) reported, in order.
    std::vector<int> numbers() const {
        // An id's index in the configured list plus one is its number. An id that is not in the
        // list would come out as 11 with ten configured, so a stray report shows up as a mismatch
        // instead of being skipped.
        std::vector<int> out;
        const auto& ids = Achievements::ids();
        for (const auto& [id, percent] : reports)
            out.push_back(int(std::find(ids.begin(), ids.end(), id) - ids.begin()) + 1);
        return out;
    }
};

class AchievementsTest : public LevelFixture {
protected:
    // The id list is global to Achievements, so it is set for each test and emptied again in the
    // destructor. The recorder is a member and therefore goes before the LevelFixture base is torn
    // down.
    AchievementsTest() { Achievements::configure(idsOf(definitions())); }
    ~AchievementsTest() override { Achievements::configure({}); }
    RecordingPlayers players;
};

// Tests the value just under each threshold and the threshold itself, which catches a comparison
// that is off by one in either direction.
TEST_F(AchievementsTest, EachThresholdAtItsEdge) {
    struct Case {
        int number;
        const Keys::IntKey& key;
        int below, at;
    };
    // Five of the ten read COMPLETED_JOURNEY, at 2, 3, 5, 7 and 8, and their numbers do not follow
    // the size of the threshold: 9 needs 5 journeys while 4 needs 7.
    const Case cases[] = {
        {1, Keys::COMPLETED_JOURNEY, 1, 2},          {2, Keys::TRACK_CHANGES, 9, 10},
        {3, Keys::COMPLETED_JOURNEY, 2, 3},          {4, Keys::COMPLETED_JOURNEY, 6, 7},
        {5, Keys::TOTAL_COMPLETED_DISTANCE, 999, 1000}, {6, Keys::RED_LIGHT_STOP, 5, 6},
        {7, Keys::TOTAL_EARNED_XP, 14999, 15000},    {8, Keys::TOTAL_CRASH_COUNT, 2, 3},
        {9, Keys::COMPLETED_JOURNEY, 4, 5},          {10, Keys::COMPLETED_JOURNEY, 7, 8},
    };
    for (const Case& c : cases) {
        Pref::set(c.key, c.below);
        EXPECT_FALSE(StatisticsAchievements::earned(c.number)) << c.number << " at " << c.below;
        Pref::set(c.key, c.at);
        EXPECT_TRUE(StatisticsAchievements::earned(c.number)) << c.number << " at " << c.at;
        // Puts the statistic back to zero so that progress made here cannot help a later case that
        // reads another key.
        Pref::set(c.key, 0);
    }
}

TEST_F(AchievementsTest, ALevelStartReportsEveryEarnedAchievementComplete) {
    // Eight journeys is the highest of the five journey thresholds, so 1, 3, 4, 9 and 10 are all
    // earned at once while the other statistics earn nothing.
    Pref::set(Keys::COMPLETED_JOURNEY, 8);
    startLevel({}, false);
    EXPECT_EQ(players.numbers(), (std::vector<int>{1, 3, 4, 9, 10}));
    for (const auto& [id, percent] : players.reports) EXPECT_EQ(percent, 100.0);
}

// Nothing is queued while signed out. The second call works out the earned set again from the
// stored statistics, so progress made before signing in is not lost.
TEST_F(AchievementsTest, NotSignedInNothingIsReportedUntilALaterLevelStart) {
    players.signedIn = false;
    Pref::set(Keys::TOTAL_EARNED_XP, 50000);
    Pref::set(Keys::TRACK_CHANGES, 40);
    Achievements::current().AllAchievementCondition();
    EXPECT_TRUE(players.reports.empty());
    players.signedIn = true;
    Achievements::current().AllAchievementCondition();
    // 40 track changes pass the 10 for number 2 and 50000 XP the 15000 for number 7. The reports
    // come in number order, although the XP was stored first.
    EXPECT_EQ(players.numbers(), (std::vector<int>{2, 7}));
}

TEST_F(AchievementsTest, ThePausePanelsStarButtonListsThemWithThePlayersName) {
    // All ten start at 0 percent, then index 4, which is achievement 5, is completed. That leaves
    // one finished row right beside an unfinished one to compare.
    for (const auto& d : definitions()) players.states.push_back({d.id, d.title, "how " + d.title, 0});
    players.states[4].percent = 100;
    startLevel({}, false);
    railcab::world::addLevelAdverts(scene(), *controller);
    controller->GamePauseButton();
    buttonNamed("Achievements Button")->click();
    engine::Object* list = scene().find("Achievement List");
    ASSERT_TRUE(list) << "shown";
    const AchievementList& shown = *list->getComponent<AchievementList>();
    EXPECT_EQ(shown._playerName->text, "tester");
    ASSERT_EQ(shown._rows.size(), 10u);
    // Reads a row by child position: child 0 holds the title text and child 2 the status icon.
    // Reordering the children of a row breaks this lookup.
    auto mark = [&](int row) { return shown._rows[std::size_t(row)]->children()[2]->getComponent<engine::Image>()->icon; };
    EXPECT_EQ(shown._rows[4]->children()[0]->getComponent<engine::Text>()->text, "Title 5");
    EXPECT_EQ(mark(4), engine::Icon::Check);
    EXPECT_EQ(mark(5), engine::Icon::Lock);
    buttonNamed("Achievement List Close")->click();
    EXPECT_FALSE(scene().find("Achievement List"));
}

TEST(AchievementSettings, TheShippedShapeIsTenSharedPrefixIdentifiers) {
    // Builds a settings document from ids alone; the comma goes before each entry but the first,
    // so any number of ids gives valid JSON and a refusal is due to the ids.
    auto doc = [](const std::vector<std::string>& ids) {
        std::string s = R"({"achievements": [)";
        for (std::size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::string(R"({"id": ")") + ids[i] + R"(", "title": "T"})";
        return s + "]}";
    };
    std::vector<std::string> good = idsOf(definitions());
    std::vector<engine::AchievementDefinition> out;
    std::string error;
    ASSERT_TRUE(Achievements::parseSettings(doc(good), out, error)) << error;
    EXPECT_EQ(out.size(), 10u);

    // Each list breaks one rule and keeps the rest: nine entries instead of ten, one id with a
    // different first letter, one id a character longer than the others, and one with a character
    // that is not allowed.
    std::vector<std::string> nine(good.begin(), good.end() - 1), otherPrefix = good, tooLong = good, badChar = good;
    otherPrefix[4][0] = 'X';
    tooLong[2] += "A";
    badChar[7][17] = '*';
    for (const auto& bad : {nine, otherPrefix, tooLong, badChar})
        EXPECT_FALSE(Achievements::parseSettings(doc(bad), out, error)) << doc(bad);
    // Valid JSON whose top level is an array is refused as well, because the list has to sit under
    // an "achievements" key.
    EXPECT_FALSE(Achievements::parseSettings("[]", out, error));
}

// ---- the local player service ----

class LocalPlayerServiceTest : public ::testing::Test {
protected:
    LocalPlayerServiceTest() {
        // The process id and the test name make the folder unique, so tests running side by side
        // do not see each other's files. A leftover folder of the same name is cleared first.
        folder = fs::temp_directory_path() / ("railcab-players-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Log::setEcho(false);
    }
    ~LocalPlayerServiceTest() override { fs::remove_all(folder); }
    // The runtime is given a raw pointer while the caller owns the service, so a test must call
    // removeService before its pointer goes out of scope.
    std::unique_ptr<engine::LocalPlayerService> open() {
        auto s = std::make_unique<engine::LocalPlayerService>(folder, definitions(), "deskuser");
        rt.addService(s.get());
        return s;
    }
    // Steps of 0.1 s; the notice test divides by the same step to work out how many frames a
    // notice lasts.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.1f);
    }
    // Returns an empty string when the file does not exist, since reading from a stream that
    // failed to open ends at once.
    std::string fileText() {
        std::ifstream in(folder / engine::LocalPlayerService::kFileName);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
    engine::Runtime rt;
};

TEST_F(LocalPlayerServiceTest, SignedOutReportsAreRefusedAndUnknownOnesToo) {
    auto players = open();
    std::vector<bool> answers;
    // The id is valid here, so being signed out is the reason for this refusal. The later report
    // is made signed in with an id outside the definitions, so the two false answers have
    // different causes.
    players->reportProgress(definitions()[0].id, 100, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "answered later";
    frames(1);
    players->authenticate(nullptr);
    players->reportProgress("CgkIAAAAAAAAEAIQzz", 100, [&](bool ok) { answers.push_back(ok); });
    frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(players->achievements()[0].unlocked());
    // Neither refused reports nor signing in creates the file.
    EXPECT_FALSE(fs::exists(players->filePath()));
    rt.removeService(players.get());
}

TEST_F(LocalPlayerServiceTest, TheFirstCompletionShowsANoticeAndIsKept) {
    {
        // The inner block destroys the first service, so that the one opened after it can know the
        // name and the completion only from the file.
        auto players = open();
        players->authenticate(nullptr);
        EXPECT_EQ(players->userName(), "deskuser");
        players->setUserName("Asha");
        players->reportProgress(definitions()[2].id, 100, nullptr);
        frames(1);
        EXPECT_EQ(players->notice(), "Title 3");
        ASSERT_TRUE(rt.persistentScene().find("Achievement Card"));
        // The division may be cut down to a whole number, so one more frame makes sure the notice
        // time has passed.
        frames(int(engine::LocalPlayerService::kNoticeSeconds / 0.1f) + 1);
        EXPECT_EQ(players->notice(), "") << "gone after its time";
        EXPECT_FALSE(rt.persistentScene().find("Achievement Card"));
        // Taken after the first completion as the text to compare with. Neither a second 100 nor a
        // lower 40 may change it, so stored progress does not go backwards.
        const std::string saved = fileText();
        players->reportProgress(definitions()[2].id, 100, nullptr);
        players->reportProgress(definitions()[2].id, 40, nullptr);
        frames(1);
        EXPECT_EQ(players->notice(), "") << "a repeated completion is no change";
        EXPECT_EQ(fileText(), saved);
        rt.removeService(players.get());
    }
    auto again = open();
    again->authenticate(nullptr);
    EXPECT_EQ(again->userName(), "Asha");
    const auto list = again->achievements();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_TRUE(list[2].unlocked());
    EXPECT_EQ(list[2].title, "Title 3");
    EXPECT_FALSE(list[0].unlocked());
    rt.removeService(again.get());
}

TEST_F(LocalPlayerServiceTest, ACorruptFileIsSetAsideWithOneLineAndAFreshOneStarted) {
    // Three ways to be unreadable: broken syntax, a percentage given as text, and a format number
    // other than 1.
    for (const char* bad : {"{not json", R"({"format": 1, "achievements": {"x": "full"}})", R"({"format": 2, "achievements": {}})"}) {
        std::ofstream(folder / engine::LocalPlayerService::kFileName) << bad;
        // Capturing starts before open(), because the warning is logged while the service is being
        // set up.
        engine::LogCapture log;
        auto players = open();
        ASSERT_EQ(log.lines().size(), 1u) << bad;
        EXPECT_TRUE(log.contains("is not an achievements file; moved it to ")) << bad;
        players->authenticate(nullptr);
        players->reportProgress(definitions()[0].id, 100, nullptr);
        frames(1);
        EXPECT_TRUE(players->achievements()[0].unlocked());
        EXPECT_NE(fileText().find(definitions()[0].id), std::string::npos) << "the fresh file";
        rt.removeService(players.get());
        // Counts at least one instead of exactly one, since files set aside in earlier rounds are
        // still in the folder.
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_GE(aside, 1) << "kept, not deleted";
        fs::remove(folder / engine::LocalPlayerService::kFileName);
    }
}

}  // namespace
