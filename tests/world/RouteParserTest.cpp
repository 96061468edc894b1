/*
 * Feeds route text to parseRoute and checks both sides of its contract: a small sample must come
 * out as the expected LineDef, and each broken text must raise a SourceError with the right file,
 * line and message. The sample and the expectations on it belong together, since one of them
 * counts the sample's lines. The broken texts are table rows built on a shared valid beginning, so
 * one loop covers them all.
 */
#include <gtest/gtest.h>

#include "tools/scenegen/RouteParser.h"

using namespace railcab::world;

namespace {

const char* kSmall = R"(# a small line
line "Test line" start=1,2,3 heading=10 maxpiece=20
straight 100
curve radius=500 angle=-30   # to the left
track A
track B offset=5
spacing B at=10 length=50 offset=8
branch Yard track=A at=50 ends=block route=branch
straight 40
end
station S1 number=1 name="First Stop" from=20 to=80 platforms=A:left,B:right building=right
item sign track=A at=30 limit=120 group=0
journey 1 track=A start=1,2,3 yaw=10 stops=S1 destination=S1 time=60 group=0 direction=reverse
)";

}  // namespace

TEST(RouteParser, ReadsEveryDirective) {
    LineDef line = parseRoute(kSmall, "small.route");
    EXPECT_EQ(line.name, "Test line");
    EXPECT_EQ(line.start, glm::dvec3(1, 2, 3));
    EXPECT_DOUBLE_EQ(line.heading, 10);
    EXPECT_DOUBLE_EQ(line.maxPiece, 20);
    // Two and not three: the "straight 40" between "branch" and "end" belongs to the branch, whose
    // own list is checked further down.
    ASSERT_EQ(line.segments.size(), 2u);
    EXPECT_DOUBLE_EQ(line.segments[1].radius, 500);
    EXPECT_DOUBLE_EQ(line.segments[1].angle, -30);
    // The file gives a curve by radius and angle, and the length is worked out as the arc: 30
    // degrees is pi/6, so 500 * pi/6 is about 261.8. The minus sign turns the curve the other way
    // but does not make the length negative. With the straight of 100 the whole line is about
    // 361.8.
    EXPECT_NEAR(line.segments[1].length, 500 * M_PI / 6, 1e-9);
    EXPECT_NEAR(line.length(), 100 + 500 * M_PI / 6, 1e-9);
    ASSERT_EQ(line.tracks.size(), 2u);
    EXPECT_DOUBLE_EQ(line.track("B")->offset, 5);
    // A "spacing" directive is stored with the track it names: B keeps its own offset of 5 and
    // gains one change to 8.
    ASSERT_EQ(line.track("B")->changes.size(), 1u);
    EXPECT_DOUBLE_EQ(line.track("B")->changes[0].offset, 8);
    ASSERT_EQ(line.branches.size(), 1u);
    EXPECT_EQ(line.branches[0].segments.size(), 1u);
    EXPECT_EQ(line.branches[0].ends, BranchDef::End::Block);
    EXPECT_TRUE(line.branches[0].routeTakesBranch);
    const StationDef* s = line.station("S1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "First Stop");
    ASSERT_EQ(s->platforms.size(), 2u);
    EXPECT_EQ(s->platforms[1].track, "B");
    EXPECT_EQ(s->platforms[1].side, "right");
    ASSERT_EQ(line.items.size(), 1u);
    EXPECT_EQ(line.items[0].kind, "sign");
    EXPECT_EQ(line.items[0].values.at("limit"), "120");
    // The track is not left among the free values, which keep the keys particular to the kind,
    // such as the limit.
    EXPECT_EQ(line.items[0].values.count("track"), 0u);
    ASSERT_EQ(line.journeys.size(), 1u);
    EXPECT_TRUE(line.journeys[0].reverse);
    EXPECT_EQ(line.journeys[0].stops, std::vector<std::string>{"S1"});
    EXPECT_EQ(line.journeys[0].where.line, 13);
}

TEST(RouteParser, ErrorsNameTheFileAndLine) {
    const std::string head = "line L start=0,0,0\nstraight 100\ntrack A\n";
    // Some rows rest on arithmetic. Two straights of 1e308 are each a valid double, but their sum
    // is infinite, so only the check on the total length catches them, while 1e400 does not fit a
    // double and is refused as a number. A radius of 1e9 over 90 degrees gives 1e9 * pi/2 =
    // 1570796326.79, and the first straight's 100 makes the 1570796426.79 in the message.
    struct Case {
        std::string text;
        int line;
        // Only a part of the expected message, so the wording around it may change without
        // breaking the row.
        std::string message;
    } cases[] = {
        {head + "bend 4\n", 4, "unknown directive 'bend'"},
        {head + "straight ten\n", 4, "length must be a number"},
        {head + "curve radius=100\n", 4, "needs angle="},
        {head + "curve radius=100 angle=0\n", 4, "angle"},
        {head + "straight 5 colour=red\n", 4, "has no key 'colour'"},
        {head + "track A\n", 4, "defined twice"},
        {head + "spacing C at=1 length=2 offset=3\n", 4, "no track named 'C'"},
        {head + "item sign track=Z at=5 limit=80\n", 4, "no track named 'Z'"},
        {head + "item sign track=A at=500 limit=80\n", 4, "outside the line"},
        {head + "station S name=\"x\" from=10 to=5 platforms=A:left\n", 4, "beyond its 'from'"},
        {head + "station S name=\"x\" from=1 to=5 platforms=A:up\n", 4, "a side is left or right"},
        {head + "journey 1 track=A start=0,0 yaw=0 destination=S time=1 group=0\n", 4, "start must be x,y,z"},
        {head + "journey 1 track=A start=0,0,0 yaw=0 destination=Q time=1 group=0\n", 4, "no station 'Q'"},
        {head + "item sign track=A at=5 name=\"open\n", 4, "quote is not closed"},
        {head + "branch Y track=A at=5 ends=block\nstraight 5\n", 4, "has no 'end'"},
        {head + "branch Y track=A at=5\nstraight 5\nend\n", 4, "needs ends="},
        {head + "branch Y track=A at=5 ends=wall\nstraight 5\nend\n", 4, "ends at a block or rejoins"},
        {head + "branch Y track=A at=5 ends=block route=left\nstraight 5\nend\n", 4, "the main line or the branch"},
        {"straight 5\n", 1, "before the 'line' directive"},
        {"line L start=0,0,0\ntrack A\n", 1, "no segments"},
        // What a hand-edited or hostile file holds.
        {head + "straight 1e308\nstraight 1e308\n", 1, "the line is inf u long; it may be at most 100000 u"},
        {head + "curve radius=1e9 angle=90\n", 1, "the line is 1570796426.794896 u long"},
        {head + "branch Y track=A at=5 ends=block\nstraight 200000\nend\n", 4, "branch 'Y' is 200000.000000 u long"},
        {head + "straight 1e400\n", 4, "length must be a number, not '1e400'"},
        {head + "straight -5\n", 4, "a straight needs a positive length"},
        {head + "station S number=1e12 name=\"x\" from=1 to=5 platforms=A:left\n", 4, "number must be a whole number, not '1e12'"},
        {head + "station S number=2.5 name=\"x\" from=1 to=5 platforms=A:left\n", 4, "number must be a whole number"},
        {head + "journey 99999999999 track=A start=0,0,0 yaw=0 destination=S time=1 group=0\n", 4, "journey number must be a whole number"},
        {head + "journey 1 track=A start=0,0,0 yaw=0 destination=S time=1 group=-3e9\n", 4, "group must be a whole number"},
        {head + "grade at=nan permille=1\n", 4, "at must be a number, not 'nan'"},
        {head + "item sign track=A at=5\n", 4, "'sign' needs limit="},
        {head + "item sign track=A at=5 limit=fast\n", 4, "limit must be a number, not 'fast'"},
        {head + "item bridge track=A at=5 length=-40\n", 4, "length must be positive"},
        {head + "item bridge track=A at=5\n", 4, "'bridge' needs length="},
        {head + "item block track=A at=5 group=x\n", 4, "group must be a number, not 'x'"},
        {head + "item block track=A at=5 group=-1\n", 4, "group is all or a layout group from 0, not '-1'"},
    };
    for (const Case& c : cases) {
        try {
            parseRoute(c.text, "bad.route");
            // Reached only when the parser took the text without throwing. The failure is recorded
            // and the loop goes on, so one run shows every row that is wrong.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.file, "bad.route");
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the message begins with, for example, "bad.route:4: ".
            EXPECT_EQ(std::string(e.what()).rfind("bad.route:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

// An unreadable file raises the same type as a bad directive, so a caller needs only one handler
// for both.
TEST(RouteParser, MissingFileIsAnError) {
    EXPECT_THROW(loadRoute("/nonexistent/line.route"), SourceError);
}
