// Station approach markers: the pop-up's message for 3 s, once.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/level/MidStationWait.h"
#include "game/rules/StationSignalLights.h"
#include "tests/rules/RulesFixture.h"

namespace rules_test {
namespace {

class StationSignalLightsTest : public RulesFixture {};

TEST_F(StationSignalLightsTest, TheMarkerShowsItsStationsMessageForThreeSeconds) {
    struct Case {
        const char* marker;
        const char* message;
    };
    for (const Case c : {Case{"final_station_msg", "Slow Down! Station Ahead!"},
                         Case{"J1 S2 Approach", "Slow Down! Stop for passengers!"}}) {
        SCOPED_TRACE(c.marker);
        level(1);
        Object* marker = volume(c.marker, Vec3(0, 0, 100), Vec3(8, 6, 4));
        marker->addComponent<StationSignalLights>()->_comingStationNo = 2;
        // Lets the marker and the pop-up come to life before the test looks the pop-up up by its
        // tag.
        run(0.04f);
        Object* popUp = scene().findWithTag("stationapproach");
        // Read before the pass, so that the later check shows that only the height changes.
        const float x = popUp->localPosition().x;
        pass(marker);
        EXPECT_EQ(popUp->child(0)->getComponent<engine::Text>()->text, c.message);
        EXPECT_EQ(popUp->localPosition().y, MidStationWait::kPopUpShown);
        EXPECT_EQ(popUp->localPosition().x, x);
        // With its collider off the marker cannot be entered again, which keeps the message to one
        // showing.
        EXPECT_FALSE(marker->getComponent<engine::Collider>()->enabled());
        // The two runs bracket the 3 s: still up after 2.8 s, down after 0.2 s more.
        run(2.8f);
        EXPECT_EQ(popUp->localPosition().y, MidStationWait::kPopUpShown);
        run(0.2f);
        EXPECT_EQ(popUp->localPosition().y, MidStationWait::kPopUpHidden);
        // Clears this case's marker and pop-up, so that the next case's search by tag cannot find
        // the old one.
        rt.resetScene("driving test", 1);
    }
}

}  // namespace
}  // namespace rules_test
