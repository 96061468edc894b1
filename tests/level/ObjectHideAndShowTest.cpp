// Level start switches on the selected journey's sets: by layout group, by route index and by direction.
#include <gtest/gtest.h>

#include "game/level/ActiveObjectAccordingJourney.h"
#include "game/level/ObjectHideAndShow.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

// Builds the lists that level start picks from and reads them back as flags, so one comparison
// covers both the set switched on and those left off.
class ObjectHideAndShowTest : public LevelFixture {
protected:
    // Four inactive objects named after `name` and their index.
    std::vector<engine::Ref<Object>> sets(const std::string& name, int count) {
        std::vector<engine::Ref<Object>> out;
        for (int i = 0; i < count; ++i) {
            Object* o = scene().createObject(name + " " + std::to_string(i));
            // Starting inactive means that an active entry can only have been switched on by the
            // components under test.
            o->setActive(false);
            out.emplace_back(o);
        }
        return out;
    }
    // Keeps list order, so position i in the result stands for entry i of the list.
    static std::vector<bool> active(const std::vector<engine::Ref<Object>>& list) {
        std::vector<bool> out;
        for (const auto& o : list) out.push_back(o->activeSelf());
        return out;
    }
};

TEST_F(ObjectHideAndShowTest, TheJourneysGroupRouteAndDirectionSetsAreSwitchedOn) {
    struct Case {
        int journey, reverse, group, route;
    };
    // group is an index from 0 to 3, or -1 for none; route is a zero-based index into the lists of
    // eight. Journey 6 takes route entry 5, while journey 11 goes round to entry 2 (11 - 1 - 8)
    // and has no group.
    const Case cases[] = {{1, 0, 0, 0}, {6, 1, 1, 5}, {7, 1, 2, 6}, {8, 0, 3, 7}, {11, 0, -1, 2}};
    for (const Case& c : cases) {
        rt.resetScene("driving test", 1);
        select({.journey = c.journey, .reverse = c.reverse});
        Object* holder = scene().createObject("Journey Scenery");
        // Stays inactive until both components are filled, so they start with every list and field
        // set.
        holder->setActive(false);
        auto* show = holder->addComponent<ObjectHideAndShow>();
        show->_SpeedLimitObjectList = sets("Limits", 4);
        show->_TrackerBlockerObjectList = sets("Blocks", 4);
        show->_LevelCompleteObjectList = sets("Destination", 8);
        show->_NextStationObjectList = sets("Stations", 8);
        // The signals are four separate fields on the component. The local list keeps them in
        // group order, 0 to 3, so they can be compared like the real lists.
        auto signals = sets("Signal", 4);
        show->_HLSignal = signals[0];
        show->_LHSingnal = signals[1];
        show->_DASignal = signals[2];
        show->_ADSingnal = signals[3];
        // Not deactivated like the sets, so level start also has to switch the opposite direction
        // off.
        show->_forwardJourneyObj = scene().createObject("Forward");
        show->_reverseJourneyObj = scene().createObject("Reverse");
        auto* scenery = holder->addComponent<ActiveObjectAccordingJourney>();
        auto groups = sets("Scenery", 4);
        scenery->_howarahToLucknow = groups[0];
        scenery->_LucknowTohowarah = groups[1];
        scenery->_DelhiToAgra = groups[2];
        scenery->_AgraToDelhi = groups[3];
        holder->setActive(true);
        run(0.02f);

        // All false to begin with, so a group of -1 expects every group set to stay off.
        std::vector<bool> byGroup(4, false), byRoute(8, false);
        if (c.group >= 0) byGroup[std::size_t(c.group)] = true;
        byRoute[std::size_t(c.route)] = true;
        EXPECT_EQ(active(show->_SpeedLimitObjectList), byGroup) << c.journey;
        EXPECT_EQ(active(show->_TrackerBlockerObjectList), byGroup) << c.journey;
        EXPECT_EQ(active(signals), byGroup) << c.journey;
        EXPECT_EQ(active(groups), byGroup) << c.journey;
        EXPECT_EQ(active(show->_LevelCompleteObjectList), byRoute) << c.journey;
        EXPECT_EQ(active(show->_NextStationObjectList), byRoute) << c.journey;
        // Without a group the test makes no claim about the direction objects.
        if (c.group >= 0) {
            EXPECT_EQ(show->_reverseJourneyObj->activeSelf(), c.reverse == 1) << c.journey;
            EXPECT_EQ(show->_forwardJourneyObj->activeSelf(), c.reverse == 0) << c.journey;
        }
    }
}

TEST_F(ObjectHideAndShowTest, AShortListIsReportedAndSkipped) {
    select({.journey = 8});
    engine::LogCapture log;
    Object* holder = scene().createObject("Journey Scenery");
    holder->setActive(false);
    auto* show = holder->addComponent<ObjectHideAndShow>();
    // Journey 8 is group 3, but two objects give only entries 0 and 1. The other lists are left
    // empty, and the frame has to get through those as well.
    show->_SpeedLimitObjectList = sets("Limits", 2);
    holder->setActive(true);
    run(0.02f);
    EXPECT_TRUE(log.contains("_SpeedLimitObjectList has no entry 3"));
}

}  // namespace
}  // namespace level_test
