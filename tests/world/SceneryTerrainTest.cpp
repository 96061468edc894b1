#include <gtest/gtest.h>

#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/RouteParser.h"
#include "tools/scenegen/Scenery.h"

using namespace railcab::world;

// Along the main line the land beside the track stays low (the roads of the crossings reach 110 u past the
// tracks on the flat), and towards the edge of the land it rises into hills on both sides.
TEST(SceneryTerrain, LowBesideTheLineHillsTowardsTheEdge) {
    LineDef line = loadRoute(std::string(RAILCAB_CONTENT_DIR) + "/routes/dezora-ve-ravedav.route");
    LineGeometry g(line);
    for (double s = 100; s < g.length(); s += 400) {
        SCOPED_TRACE(s);
        for (double side : {-1.0, 1.0}) {
            double nearLine = groundHeight(g, s, side * 120), edge = groundHeight(g, s, side * 255);
            EXPECT_LT(nearLine, g.height(s) + 3.5) << "side " << side;
            EXPECT_GT(edge, groundHeight(g, s, side * 60) + 5) << "side " << side;
        }
    }
}
