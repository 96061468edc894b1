// The garage: slots 2-8 closed at every start, choosing locomotive and coach slots, closed slots' reward codes,
// the previews on the turntable, the marks of the downloadable slots, and quick play from the coach choice.
#include "game/content/MenuLocomotiveController.h"
#include "game/data/LoadingScreenData.h"
#include "tests/menu/MenuFixture.h"

namespace menu_test {
namespace {

// Drives the garage through its panel methods and button presses, then reads the result from the
// preferences, the slot sprites and the visible objects. Opening the menu resets the stored slots,
// so a test that needs an open slot has to write it after openGarage(). Choosing a locomotive
// leads to the coaches, and choosing a coach leads to the driving scene, whose load shows up in
// `loaded` a frame later.
class GarageTest : public MenuFixture {
protected:
    void openGarage() {
        open();
        m->LocomotivePanelActive();
        frame();
    }
    LocomotiveEngineShow& garage() { return *ui.garage; }
    // Slots count from 1 and the image list from 0.
    std::shared_ptr<engine::Sprite> look(SlotSelection& s, int slot) { return s.slotImages[std::size_t(slot - 1)]->sprite; }
};

TEST_F(GarageTest, EveryStartClosesSlotsTwoToEightAgain) {
    // Written before the garage opens, so the values checked below can only come from the reset at
    // the start.
    for (int slot = 2; slot <= 8; ++slot) {
        Pref::set(Keys::TRAIN(slot), 1);
        Pref::set(Keys::COACH(slot), 1);
    }
    Pref::set(Keys::SELECTED_TRAIN, 5);
    openGarage();
    EXPECT_EQ(Pref::get(Keys::SELECTED_TRAIN), 1);
    EXPECT_EQ(Pref::get(Keys::SELECTED_COACH), 1);
    for (int slot = 2; slot <= 8; ++slot) {
        EXPECT_EQ(Pref::get(Keys::TRAIN(slot)), 0) << slot;
        EXPECT_EQ(Pref::get(Keys::COACH(slot)), 0) << slot;
        EXPECT_EQ(look(*ui.trains, slot), ui.trains->_trainSELECT) << "closed look, slot " << slot;
    }
    EXPECT_EQ(look(*ui.trains, 1), ui.trains->_trainSELECTED);
}

TEST_F(GarageTest, AClosedSlotStoresItsRewardCodeAndChangesNothingElse) {
    openGarage();
    struct Case {
        SlotSelection* kind;
        int slot, code;
    };
    // Locomotive slots 2 and 6 store their own number, and coach slots 2 and 6 store it plus 5,
    // giving 7 and 11. Slots 7 and 8 break that pattern: 12 and 13 for locomotives, 14 and 15 for
    // coaches.
    const Case cases[] = {{ui.trains, 2, 2}, {ui.trains, 6, 6}, {ui.trains, 7, 12}, {ui.trains, 8, 13},
                          {ui.coaches, 2, 7}, {ui.coaches, 6, 11}, {ui.coaches, 7, 14}, {ui.coaches, 8, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        c.kind->choose(c.slot);
        EXPECT_EQ(Pref::get(Keys::REWARD_VIDEO), c.code);
        EXPECT_EQ(Pref::get(Keys::SELECTED_TRAIN), 1);
        EXPECT_EQ(Pref::get(Keys::SELECTED_COACH), 1);
        // Still on the locomotives: a closed slot does not move on to the coaches.
        EXPECT_EQ(garage().enginePanel, 1);
    }
    EXPECT_TRUE(loaded.empty());
    frame();
    EXPECT_TRUE(loaded.empty()) << "a closed coach starts no quick play";
}

TEST_F(GarageTest, ChoosingTheLocomotiveMovesOnToCoachesAndTheCoachStartsQuickPlay) {
    openGarage();
    // Has to follow openGarage(), which closes slots 2 to 8 again.
    Pref::set(Keys::TRAIN(7), 1);  // opened for this run
    press("Slot 7", garage()._engineThumbObject.get());
    EXPECT_EQ(garage().showingTrainNo, 7);
    ui.trains->Train7();
    EXPECT_EQ(Pref::get(Keys::SELECTED_TRAIN), 7);
    EXPECT_EQ(Pref::get(Keys::SELECTED_ENGINE_NAME), "wdm3a_engine");
    EXPECT_EQ(look(*ui.trains, 7), ui.trains->_trainSELECTED);
    // Slot 1 is open but no longer chosen, and that look differs from the closed one,
    // _trainSELECT.
    EXPECT_EQ(look(*ui.trains, 1), ui.trains->_trainSELECTnoVideo);
    EXPECT_EQ(garage().coachPanel, 1) << "the choice moves on to the coaches";
    EXPECT_TRUE(shown(garage()._coachdetailsObject));
    EXPECT_FALSE(shown(garage()._engineDetailsObject));
    EXPECT_EQ(garage().coachTab->sprite, garage().tabOn);
    EXPECT_EQ(garage().engineTab->sprite, garage().tabOff);

    // Back to the locomotives first, so that coachPanel turning 1 again is the work of the second
    // choice.
    garage().EngineActiveButton();
    ui.trains->Train7();  // the chosen open slot again
    EXPECT_EQ(garage().coachPanel, 1);

    // Index 0 is coach slot 1, which stays open through the reset, so its button may start quick
    // play.
    press("Choose", garage().newCoachDetailsList[0].get());
    EXPECT_EQ(Pref::get(Keys::QUICK_PLAY), 1);
    EXPECT_TRUE(shown(ui.journeys->_loadingScreen));
    frame();
    EXPECT_EQ(loaded, std::vector<std::string>{JourneyLockUnlock::kDrivingScene});
}

TEST_F(GarageTest, TheTurntableShowsOneModelAndItsDetails) {
    openGarage();
    auto model = [&](int slot) { return shown(garage().newEngineList[std::size_t(slot - 1)]); };
    EXPECT_TRUE(model(1));
    EXPECT_FALSE(model(2));
    garage().NextSlot();
    EXPECT_TRUE(model(2));
    EXPECT_FALSE(model(1));
    EXPECT_TRUE(shown(garage().newEngineDetailsList[1]));
    EXPECT_FALSE(shown(garage().newEngineDetailsList[0]));
    EXPECT_TRUE(shown(garage().selectionBarEngine[1]));
    // From slot 2 the first step back reaches slot 1 and the second wraps to slot 8.
    garage().PreviousSlot();
    garage().PreviousSlot();
    EXPECT_EQ(garage().showingTrainNo, 8) << "the slots wrap around";
    // A thumbnail beyond the lists shows nothing and loads nothing.
    garage().SelectionOfEngineThumbNail(42);
    // The number is remembered even though no list has such an entry, so the selection of slot 2
    // further down has to cope with a previous slot of 42.
    EXPECT_EQ(garage().previousSelectionEngine, 42);
    for (int slot = 1; slot <= 2; ++slot) EXPECT_FALSE(model(slot));
    // The coaches' sub-panel takes the locomotive off the turntable.
    garage().SelectionOfEngineThumbNail(2);
    garage().CoachesActiveButton();
    EXPECT_FALSE(model(2));
    EXPECT_TRUE(shown(garage().newCoachList[0]));
}

TEST_F(GarageTest, ADownloadableSlotWithoutItsModelOffersTheDownload) {
    openGarage();
    garage().SelectionOfEngineThumbNail(7);
    // The mark lists cover the downloadable slots alone, so index 0 belongs to slot 7.
    Object* eye = ui.locomotiveMarks.eye[0];
    EXPECT_TRUE(eye->activeInHierarchy());
    EXPECT_TRUE(ui.locomotiveMarks.download[0]->activeInHierarchy());
    EXPECT_FALSE(ui.locomotiveMarks.select[0]->activeInHierarchy());
}

TEST_F(GarageTest, MovingOnOrBackWhileADownloadRunsWarns) {
    openGarage();
    // The flag reads the other way round from its name: false while a download runs, true when
    // none does.
    ui.downloads.locomotive->downloadOn = false;
    garage().PlayNowButton();
    EXPECT_TRUE(shown(garage()._warnPopUp));
    garage().CancelPopUp();
    garage().BackButtonOnLocomotiveSection();
    EXPECT_TRUE(shown(garage()._warnPopUp));
    // Back only warned; the garage panel has not been left.
    EXPECT_TRUE(shown(m->locomotivePanel));
    garage().CancelPopUp();
    // With no download running, the same Back call returns to the main menu.
    ui.downloads.locomotive->downloadOn = true;
    garage().BackButtonOnLocomotiveSection();
    EXPECT_TRUE(shown(m->menuPanel));
}

}  // namespace
}  // namespace menu_test
