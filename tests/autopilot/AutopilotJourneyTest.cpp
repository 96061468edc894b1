// Whole journeys driven by the autopilot: `railcab --journey N --autodrive --headless` as a player would run
// it, each from a fresh data folder, judged by the one line it prints and its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "tests/platform/TempFolder.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// railcab --headless with `args`, from a fresh data folder.
RunResult railcab(const std::string& args) {
    engine::TempFolder data;
    const std::string command = std::string("'") + RAILCAB_EXE + "' --assets '" RAILCAB_ASSETS "' --data-dir '" +
                                data.path().string() + "' --headless " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// At 10 frames a second: five physics steps a frame, the same physics as at 60.
RunResult autodrive(int journey, const std::string& extra = "") {
    return railcab("--fps 10 --journey " + std::to_string(journey) + " --autodrive " + extra);
}

struct Summary {
    int journey = 0;
    std::string outcome;
    std::string hit;  // after a crash: what was hit
    float clock = 0, allotted = 0;
    int stopsMade = 0, stops = 0;
};

bool readSummary(const std::string& output, Summary& s) {
    static const std::regex line(
        R"(autodrive: journey (\d+) (completed|crashed|timed out|stopped)(?: into ([^,]+))?, clock ([\d.]+) s of )"
        R"(([\d.]+) s allotted, stops (\d+) of (\d+), \d+ XP, -?\d+ coins earned \(balance -?\d+\))");
    std::smatch m;
    if (!std::regex_search(output, m, line)) return false;
    s = {std::stoi(m[1]), m[2], m[3], std::stof(m[4]), std::stof(m[5]), std::stoi(m[6]), std::stoi(m[7])};
    return true;
}

class AutopilotJourney : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotJourney, CompletesInTimeWithEveryStopMade) {
    const int journey = GetParam();
    const RunResult r = autodrive(journey);
    Summary s;
    ASSERT_TRUE(readSummary(r.output, s)) << r.output;
    EXPECT_EQ(s.journey, journey);
    EXPECT_EQ(s.outcome, "completed") << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GT(s.allotted, 0);
    EXPECT_LE(s.clock, s.allotted);
    EXPECT_EQ(s.stopsMade, s.stops);
}

INSTANTIATE_TEST_SUITE_P(Journeys, AutopilotJourney, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8),
                         [](const auto& info) { return "Journey" + std::to_string(info.param); });

// The same driver told to drive through red signals meets journey 1's crossing train at its signal: the waits
// of the runs above are what keeps them whole.
TEST(Autodrive, DrivingThroughARedSignalRunsIntoTheCrossingTrain) {
    const RunResult r = autodrive(1, "--ignore-signals");
    Summary s;
    ASSERT_TRUE(readSummary(r.output, s)) << r.output;
    EXPECT_EQ(s.outcome, "crashed") << r.output;
    EXPECT_NE(s.hit.find("Crossing West"), std::string::npos) << "the crossing train of journey 1's signal: " << s.hit;
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Autodrive, EndsEarlierAtFramesAsStopped) {
    const RunResult r = autodrive(1, "--frames 50");
    Summary s;
    ASSERT_TRUE(readSummary(r.output, s)) << r.output;
    EXPECT_EQ(s.outcome, "stopped");
    EXPECT_NEAR(s.clock, 5, 0.2) << "50 frames at 10 a second";
    EXPECT_EQ(r.exitCode, 1) << "only a completed level exits with 0";
}

TEST(Autodrive, OptionsThatDoNotGoTogetherAreRefused) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {{"--autodrive", "--autodrive needs --journey N"},
                          {"--journey 1 --ignore-signals", "--ignore-signals needs --autodrive"}};
    for (const Case& c : cases) {
        const RunResult r = railcab(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
