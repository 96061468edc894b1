// A cart driven by the pieces' force blocks along a 30-piece line of straights and curves, with one
// end-to-end join half-way, to an end stop.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

namespace math = engine::math;
using Oxbrin::Track::TrackCart;

// End of a piece relative to its start: a straight, or an arc of `radius` u turning `degrees` (right > 0).
SimpleTransform straightEnd(float length) { return SimpleTransform(Vec3(0, 0, length), math::identity()); }
SimpleTransform arcEnd(float radius, float degrees) {
    float a = degrees * math::kDeg2Rad;
    float side = degrees > 0 ? 1.0f : -1.0f;
    return SimpleTransform(Vec3(side * radius * (1 - std::cos(a)), 0, radius * std::sin(std::fabs(a))), math::euler(0, degrees, 0));
}

class ChainFixture : public TrackFixture {
protected:
    // Lays the pieces one after another from the origin. Pieces from `flipAt` on are laid backwards: their
    // end meets the line so far and their start points on, so the join at `flipAt` is end-to-end and the
    // joins after it are start-to-end again.
    std::vector<Track*> lay(const std::vector<SimpleTransform>& ends, std::size_t flipAt) {
        std::vector<Track*> out;
        SimpleTransform travel = SimpleTransform::identity;  // where the line goes on, facing onwards
        for (std::size_t i = 0; i < ends.size(); ++i) {
            bool backwards = i >= flipAt;
            SimpleTransform start = backwards ? travel.AboutFaced() * ends[i].Inverse() : travel;
            Track* t = piece("piece " + std::to_string(i), start.position, start.rotation, ends[i]);
            travel = backwards ? start.AboutFaced() : start * ends[i];
            if (!out.empty()) {
                Track* before = out.back();
                bool beforeBackwards = i - 1 >= flipAt;
                // Link the sides that meet: the end of a forward piece, the start of a backward one.
                if (beforeBackwards) before->SetPrevTrack(t);
                else before->SetNextTrack(t);
                if (backwards) t->SetNextTrack(before);
                else t->SetPrevTrack(before);
            }
            out.push_back(t);
        }
        return out;
    }
};

TEST_F(ChainFixture, CartRidesThirtyPiecesAcrossAnEndToEndJoinToTheEndStop) {
    std::vector<SimpleTransform> ends;
    for (int i = 0; i < 30; ++i) {
        switch (i % 5) {
            case 1: ends.push_back(arcEnd(25, 25)); break;
            case 3: ends.push_back(arcEnd(30, -20)); break;
            default: ends.push_back(straightEnd(8)); break;
        }
    }
    std::vector<Track*> line = lay(ends, 15);
    for (std::size_t i = 1; i < line.size(); ++i) {
        Track* a = line[i - 1];
        Track* b = line[i];
        SimpleTransform meetA = i - 1 >= 15 ? a->TrackAbsoluteStart() : a->TrackAbsoluteEnd();
        SimpleTransform meetB = i >= 15 ? b->TrackAbsoluteEnd() : b->TrackAbsoluteStart();
        ASSERT_LT(glm::distance(meetA.position, meetB.position), 1e-3f) << "join " << i;
    }
    for (Track* t : line) {
        t->acceleration->targetSpeed = 8;
        t->acceleration->maxForce = 4000;
    }
    Track* last = line.back();
    last->outOfTrack = Track::EndOfLineBehavior::EndStop;
    last->acceleration->maxForce = 0;  // coast into the stop

    engine::Object* o = scene.createObject("cart");
    o->setPosition(Vec3(0, 0, 1));
    o->addComponent<engine::Rigidbody>()->setMass(200);
    o->addComponent<engine::BoxCollider>()->setSize(Vec3(1.5f, 1, 3));
    TrackCart* c = o->addComponent<TrackCart>();
    c->_currentTrack = line.front();
    c->clearingDistance = 1;

    int flips = 0;
    bool reversed = c->cartReversed;
    std::size_t furthest = 0;
    float worstHeading = 0, worstOffset = 0;  // degrees, u
    for (int step = 0; step < 60 * 50 && c->CurrentTrack(); ++step) {
        run(1);
        if (c->cartReversed != reversed) {
            ++flips;
            reversed = c->cartReversed;
            EXPECT_EQ(c->CurrentTrack(), line[15]) << "the sense flips at the end-to-end join";
        }
        for (std::size_t i = furthest; i < line.size(); ++i)
            if (line[i] == c->CurrentTrack()) furthest = i;
        if (step % 10 == 0 && c->LastTangent()) {
            // The cart turns with the curve and stays on it.
            worstHeading = std::max(worstHeading, math::angle(c->LastTangent()->rotation, o->rotation()));
            Vec3 onCurve = c->CurrentTrack()->NearestPointAbsolute(o->position()).position;
            worstOffset = std::max(worstOffset, glm::distance(Vec3(onCurve.x, 0, onCurve.z), Vec3(o->position().x, 0, o->position().z)));
        }
    }
    EXPECT_EQ(flips, 1);
    EXPECT_TRUE(c->cartReversed);
    EXPECT_EQ(furthest, line.size() - 1);
    EXPECT_EQ(c->CurrentTrack(), last);
    EXPECT_LT(worstHeading, 3.0f);
    EXPECT_LT(worstOffset, 0.1f);

    // At rest, clearingDistance short of the free end (the last piece's start, as it is laid backwards).
    float speed = o->getComponent<engine::Rigidbody>()->speed();
    EXPECT_LT(speed, 0.2f);
    Vec3 end = last->TrackAbsoluteStart().position;
    EXPECT_NEAR(glm::distance(Vec3(end.x, 0, end.z), Vec3(o->position().x, 0, o->position().z)), 1.0f, 0.15f);
}

}  // namespace
}  // namespace track_test
