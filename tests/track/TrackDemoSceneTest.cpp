// The track demo scene as shipped: it loads, its loop is closed and aligned, and its cart drives round.
#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace {

using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;

TEST(TrackDemoScene, LoopIsClosedAndTheCartDrivesRound) {
    engine::Log::setEcho(false);
    engine::TypeRegistry& types = engine::TypeRegistry::instance();
    registerAllTypes(types);
    // Declared before the runtime and so destroyed after it, as the runtime is given a scene
    // loader taken from this database.
    engine::AssetDatabase assets;
    registerAssetLoaders(assets);
    assets.addRoot(RAILCAB_CONTENT_DIR);
    engine::Runtime rt;
    rt.setSceneLoader(assets.sceneLoader());
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("track-demo", error)) << error;
    engine::Scene& scene = rt.activeScene();

    std::vector<Track*> pieces = scene.findComponents<Track>();
    ASSERT_GE(pieces.size(), 8u);
    for (Track* t : pieces) {
        // Stops the test on a missing link, because the checks below go through both neighbours.
        ASSERT_TRUE(t->NextTrack() && t->PrevTrack()) << t->object().name();
        EXPECT_TRUE(Track::IsAligned(t->TrackAbsoluteEnd(), t->NextTrack()->TrackAbsoluteStart())) << t->object().name();
        EXPECT_EQ(t->NextTrack()->PrevTrack(), t);
    }
    TrackCart* cart = scene.findComponent<TrackCart>();
    ASSERT_TRUE(cart);

    // Starts after loading, so that just the lines logged while driving are counted.
    engine::LogCapture log;
    // 600 frames of 1/60 s are 10 s.
    for (int i = 0; i < 600; ++i) rt.frame(1 / 60.f);
    for (Track* t : pieces) {
        EXPECT_GT(t->generatedMesh->vertexCount(), 0u) << "rails and ties built for " << t->object().name();
        EXPECT_TRUE(t->object().getComponent<engine::MeshRenderer>());
    }
    EXPECT_TRUE(cart->CurrentTrack());
    EXPECT_NEAR(cart->object().getComponent<engine::Rigidbody>()->speed(), 6, 0.2f);
    // The cart logs its position about once a second, so 10 s give about ten lines; one more or
    // less allows for rounding of the frame times.
    int positionLines = 0;
    for (const auto& line : log.lines())
        if (line.text.rfind("Cart Cart at ", 0) == 0) ++positionLines;
    EXPECT_GE(positionLines, 9);
    EXPECT_LE(positionLines, 11);

    // Far enough to have gone round the first corner.
    for (int i = 0; i < 1200; ++i) rt.frame(1 / 60.f);
    // The cart has driven 20 s more, some 120 u at about 6 u/s.
    EXPECT_NE(cart->CurrentTrack(), pieces.front());
    EXPECT_TRUE(cart->CurrentTrack());
    // A join of two ends would flip this flag, as the end-to-end join in the chain test does.
    EXPECT_FALSE(cart->cartReversed) << "every join of the loop runs end into start";
}

}  // namespace
