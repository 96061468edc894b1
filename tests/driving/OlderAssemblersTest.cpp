// The older assembler (coach sets that hold every locomotive) and the preparation of a train the scene holds.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "game/driving/SelectedEngineWithChoice.h"
#include "game/driving/TrainGeneration.h"
#include "tests/driving/DrivingFixture.h"

namespace driving_test {
namespace {

// Checks two ways of getting a train onto its start piece: TrainGeneration clones a coach set and
// switches on one of its locomotives, and SelectedEngineWithChoice prepares a train already in the
// scene. The fixture builds coach sets as prefabs and a row of track pieces to serve as start
// pieces. Both components work when their object becomes active, so the preferences and fields
// must be filled in before that moment.
class OlderAssemblersTest : public DrivingFixture {
protected:
    // A coach set whose children 0..2 are inactive locomotives, then two coaches.
    std::shared_ptr<Prefab> allInOne(const std::string& name) {
        auto prefab = std::make_shared<Prefab>();
        Object* root = prefab->holder().createObject(name);
        root->setTag("player_train");
        // The locomotives start inactive, so one found active after assembly was switched on by
        // the code under test.
        for (int n = 1; n <= 3; ++n)
            cart(prefab->holder(), "Locomotive " + std::to_string(n), root, Vec3(0))->setActive(false);
        for (int n = 1; n <= 2; ++n)
            cart(prefab->holder(), "Coach " + std::to_string(n), root, Vec3(0, 0, -kCoachSpacing * float(n)));
        return prefab;
    }
    // Lays one line of count pieces and returns their tracks in child order, so that an index into
    // the result identifies a start piece. The line's own start piece is not needed.
    std::vector<Track*> pieces(int count) {
        Track* unused = nullptr;
        Object* line = route("Start Pieces", Vec3(0, -500, 0), 0, float(count) * kPieceLength, &unused);
        std::vector<Track*> out;
        for (Object* child : line->children()) out.push_back(child->getComponent<Track>());
        return out;
    }
    TrainGeneration* generation(const std::vector<Track*>& starts) {
        Object* o = scene().createObject("Train Generation");
        // Kept inactive while the lists are filled; switching it on runs the start-up, so the
        // train already exists when this function returns.
        o->setActive(false);
        auto* g = o->addComponent<TrainGeneration>();
        g->_allQuickPlayTrainList = {allInOne("Set A"), allInOne("Set B")};
        for (Track* t : starts) g->_CurrentTrackList.emplace_back(t);
        o->setActive(true);
        return g;
    }
};

TEST_F(OlderAssemblersTest, TrainGenerationSwitchesOnTheChosenLocomotive) {
    select({4, 1, 0, 1, 1});
    // Slots count from 1 while lists and children count from 0: slot 2 picks index 1, "Set B", and
    // locomotive 3 is child 2.
    Pref::set(Keys::DEFAULT_COACH_TRAIN_SELECT, 2);
    Pref::set(Keys::DEFAULT_SELECT_ENGINE, 3);
    std::vector<Track*> starts = pieces(8);
    TrainGeneration* g = generation(starts);
    Object* train = g->_InsMyTrain.get();
    ASSERT_TRUE(train);
    EXPECT_EQ(g->selected_train_No, 1);
    EXPECT_EQ(train->name(), "Set B(Clone)");
    EXPECT_LT(glm::distance(train->position(), Vec3(-37.9f, 50.62f, 16001.6f)), 1e-3f);
    EXPECT_FALSE(train->child(0)->activeSelf());
    EXPECT_FALSE(train->child(1)->activeSelf());
    EXPECT_TRUE(train->child(2)->activeSelf());
    // Starts at 2 to skip the two locomotives left inactive, which get no track; the chosen
    // locomotive and the coaches must all stand on one piece.
    for (int i = 2; i < train->childCount(); ++i) {
        auto* cart = train->child(i)->getComponent<TrackCart>();
        // Journey 4 uses the fourth start piece, index 3. Eight separate pieces are laid so that a
        // wrong index shows.
        EXPECT_EQ(cart->CurrentTrack(), starts[3]);
        EXPECT_TRUE(cart->cartReversed);
    }
    EXPECT_FALSE(train->child(0)->getComponent<TrackCart>()->CurrentTrack()) << "inactive carts stay off the line";
}

// Slots as a damaged preference file may hold them: nothing wraps, the game warns and goes on.
TEST_F(OlderAssemblersTest, TrainGenerationRefusesSlotsOutsideTheLists) {
    // Taking 1 from the smallest int would overflow, which is undefined in C++. That coach slot is
    // reported as 0, just like slot 0 itself, while the locomotive warnings repeat the slot
    // unchanged.
    const struct {
        int coach, engine;
        const char* warning;
    } cases[] = {
        {std::numeric_limits<int>::min(), 1, "coach set 0 has no template"},
        {0, 1, "coach set 0 has no template"},
        {std::numeric_limits<int>::max(), 1, "coach set 2147483647 has no template"},
        {1, std::numeric_limits<int>::min(), "the coach set holds no locomotive -2147483648"},
        {1, std::numeric_limits<int>::max(), "the coach set holds no locomotive 2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // Each row starts from an empty scene with its own log capture, so a warning from an
        // earlier row cannot satisfy a later one.
        rt.resetScene("driving test", 1);
        engine::LogCapture log;
        select({4, 1, 0, 1, 1});
        Pref::set(Keys::DEFAULT_COACH_TRAIN_SELECT, c.coach);
        Pref::set(Keys::DEFAULT_SELECT_ENGINE, c.engine);
        generation(pieces(8));
        EXPECT_TRUE(log.contains(c.warning));
    }
}

TEST_F(OlderAssemblersTest, TrainGenerationBuildsNothingForADownloadedRoute) {
    select({9, 0, 1, 1, 1});
    TrainGeneration* g = generation(pieces(8));
    // Both the component's own reference and a search by tag are checked, so a train that was
    // built but not recorded would show too.
    EXPECT_FALSE(g->_InsMyTrain);
    EXPECT_FALSE(scene().findWithTag("player_train"));
}

TEST_F(OlderAssemblersTest, SelectedEngineWithChoicePreparesTheScenesTrain) {
    Object* train = scene().createObject("Train");
    train->setTag("player_train");
    // Six carts, of which 3 to 5 start inactive: the preparation has to switch on child 4 and
    // leave child 5 off.
    for (int n = 0; n < 6; ++n) {
        Object* c = scene().createObject("Cart " + std::to_string(n), train);
        c->addComponent<engine::Rigidbody>()->setUseGravity(false);
        c->addComponent<TrackCart>();
        if (n >= 3) c->setActive(false);
    }
    std::vector<Track*> starts = pieces(1);
    Object* o = scene().createObject("Choice");
    o->setActive(false);
    auto* choice = o->addComponent<SelectedEngineWithChoice>();
    // Set while the object is inactive, because the start-up hands this piece to the carts.
    choice->_currTrack = starts[0];
    o->setActive(true);

    EXPECT_TRUE(train->child(4)->activeInHierarchy());
    EXPECT_FALSE(train->child(5)->activeInHierarchy());
    // Three carts active from the start plus child 4 make four; an inactive cart in the list would
    // raise the count.
    ASSERT_EQ(choice->_allTrackcart.size(), 4u) << "carts 0-2 and the switched-on child 4";
    for (auto& cart : choice->_allTrackcart) EXPECT_EQ(cart->CurrentTrack(), starts[0]);
}

}  // namespace
}  // namespace driving_test
