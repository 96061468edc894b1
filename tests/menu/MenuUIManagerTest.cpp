// The menu manager: the first start's settings and housekeeping, stored values out of range, panels and the
// two camera views, settings, outside pages and quitting.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/content/MenuLocomotiveController.h"
#include "game/content/RouteBundleController.h"
#include "tests/menu/MenuFixture.h"

namespace menu_test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MenuUIManagerTest : public MenuFixture {};

TEST_F(MenuUIManagerTest, TheFirstStartWritesTheDefaultsOnceAndRemovesAnOldRoute) {
    // The old route file has to be there before open(), since the first frame inside it runs the
    // housekeeping under test.
    std::filesystem::create_directories(data.path() / "AllRoute");
    std::ofstream(data.path() / "AllRoute" / "mtoa_route.assetBundles") << "old";
    open();
    // The stored quality counts from 1 and the device's level from 0, so the default of 2 is level
    // 1 on the device.
    EXPECT_EQ(Pref::get(Keys::quality), 2);
    EXPECT_EQ(engine::Device::qualityLevel(), 1);
    EXPECT_FLOAT_EQ(Pref::get(Keys::SOUND_VOLUME), 1);
    EXPECT_FLOAT_EQ(Pref::get(Keys::MUSIC_VOLUME), 1);
    EXPECT_EQ(Pref::get(Keys::CHOOSED_TIME), "DAY");
    EXPECT_FLOAT_EQ(Pref::get(Keys::ROUTE_VERSION), 1);
    EXPECT_EQ(Pref::get(Keys::Tutorial_123), 102);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "AllRoute" / "mtoa_route.assetBundles"));
    EXPECT_EQ(m->menuprofileName->text, MenuUIManager::kGuestName);
    EXPECT_EQ(m->garageProfileName->text, MenuUIManager::kGuestName);
    EXPECT_TRUE(shown(m->menuPanel));

    // A later start keeps what the player has since changed and removes no route.
    Pref::set(Keys::Tutorial_123, 130);
    // The file is written again and start() called directly on the same store, which now holds a
    // route version. 130 differs from the default of 102, so a second writing of the defaults
    // would be noticed.
    std::ofstream(data.path() / "AllRoute" / "mtoa_route.assetBundles") << "new";
    m->start();
    EXPECT_EQ(Pref::get(Keys::Tutorial_123), 130);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "AllRoute" / "mtoa_route.assetBundles"));
}

TEST_F(MenuUIManagerTest, AStoreWithARouteVersionButNoTutorialKeyNeverGetsOne) {
    // A stored route version marks the store as one that has been started before, so the
    // first-start branch that writes the tutorial key is not taken.
    Pref::set(Keys::ROUTE_VERSION, 1.0f);
    open();
    EXPECT_FALSE(Pref::has(Keys::Tutorial_123));
}

// Each row stores one value and gives the quality and listener volume expected after start().
// Quality 7, for example, is read as 2, which is device level 1, and a sound volume of -0.5 is
// read as 1. A volume of 0 is in range and stays 0. Rows with a null `logged` hold valid values,
// and their log is not checked.
TEST_F(MenuUIManagerTest, StoredValuesOutOfRangeAreReadAsTheDefaultsWithALogLine) {
    struct Case {
        const char* what;
        void (*store)();
        const char* logged;
        int quality;
        float listenerVolume;
    };
    const Case cases[] = {
        {"unknown quality", [] { Pref::set(Keys::quality, 7); }, "quality 7", 2, 1},
        {"quality 0", [] { Pref::set(Keys::quality, 0); }, "quality 0", 2, 1},
        {"sound above 1", [] { Pref::set(Keys::SOUND_VOLUME, 3.0f); }, "SOUND_VOLUME", 2, 1},
        {"negative sound", [] { Pref::set(Keys::SOUND_VOLUME, -0.5f); }, "SOUND_VOLUME", 2, 1},
        {"sound off", [] { Pref::set(Keys::SOUND_VOLUME, 0.0f); }, nullptr, 2, 0},
        {"low quality", [] { Pref::set(Keys::quality, 1); }, nullptr, 1, 1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store per row holds just the key under test, so the other setting falls back to
        // its default and no row sees the value of the one before.
        engine::PreferenceStore fresh;
        engine::Prefs::use(&fresh);
        engine::LogCapture log;
        c.store();
        m->start();
        EXPECT_EQ(MenuUIManager::qualityLevel, c.quality);
        EXPECT_EQ(engine::Device::qualityLevel(), c.quality - 1);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.listenerVolume);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // A sound volume of 0 starts with the speaker's off symbol.
        EXPECT_EQ(m->_soundSymbole->getComponent<engine::Image>()->sprite,
                  c.listenerVolume == 0 ? m->soundSymboleOff : m->SoundSymboleON);
        // `fresh` is destroyed at the end of this pass, so the fixture's store must be back in use
        // before that. The checks above are EXPECTs, which do not leave the loop, so this line is
        // reached even when one fails.
        engine::Prefs::use(&store);
    }
}

TEST_F(MenuUIManagerTest, EachPanelShowsAloneAndTheGarageMovesTheCamera) {
    open();
    // `panel` is a pointer to member, so a row can name a field of the manager without having the
    // manager. `garageView` is compared only in the rows for the locomotive and menu panels; in
    // the others it has no effect.
    struct Case {
        const char* op;
        engine::Ref<Object> MenuUIManager::*panel;
        bool garageView;
        float music;  // the menu music's volume
    };
    const Case cases[] = {{"CarearPanelActive", &MenuUIManager::carearPanel, false, 0},
                          {"LocomotivePanelActive", &MenuUIManager::locomotivePanel, true, 0},
                          {"InfoPanelActive", &MenuUIManager::infoPanel, false, 1},
                          {"SettingPanelActive", &MenuUIManager::settingPanel, false, 1},
                          {"MenuPanelActive", &MenuUIManager::menuPanel, false, 1}};
    engine::Ref<Object> MenuUIManager::*all[] = {&MenuUIManager::menuPanel, &MenuUIManager::infoPanel,
                                                 &MenuUIManager::settingPanel, &MenuUIManager::locomotivePanel,
                                                 &MenuUIManager::carearPanel};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Calling by name through the registry also checks that the operation is registered under
        // exactly this name.
        ASSERT_TRUE(engine::TypeRegistry::instance().call(*m, c.op));
        // Exactly one of the five may be shown: the comparison expects true for the row's own
        // panel and false for the other four.
        for (auto panel : all) EXPECT_EQ(shown(m->*panel), panel == c.panel);
        const MenuUIManager::View& v = c.garageView ? m->garageView : m->mainView;
        if (c.panel == &MenuUIManager::locomotivePanel || c.panel == &MenuUIManager::menuPanel) {
            EXPECT_NEAR(glm::distance(m->_myCamera->position(), v.position), 0, 1e-3);
            EXPECT_FLOAT_EQ(m->_myCamera->getComponent<engine::Camera>()->fieldOfView, v.fieldOfView);
            EXPECT_EQ(m->_GarageScene->activeSelf(), c.garageView);
            EXPECT_EQ(m->_menuScene->activeSelf(), !c.garageView);
        }
        EXPECT_FLOAT_EQ(m->_homeSoundSource->volume, c.music);
    }
    m->ExitPanelActive();
    for (auto panel : all) EXPECT_FALSE(shown(m->*panel));
    EXPECT_TRUE(shown(m->_exitQuestion));
}

TEST_F(MenuUIManagerTest, TheNextJourneyChoiceOfALevelOpensTheJourneyList) {
    // Set before open(), because the choice is read while the menu opens. It is used up there and
    // set back to 0, so it opens the journey list just once.
    GameController::nextOk = 1;
    open();
    EXPECT_TRUE(shown(m->carearPanel));
    EXPECT_FALSE(shown(m->menuPanel));
    EXPECT_EQ(GameController::nextOk, 0);
}

TEST_F(MenuUIManagerTest, SettingsAreStoredAsChosen) {
    open();
    // The checks on the quality marks below use activeInHierarchy(), which is false for an object
    // with an inactive parent, so the panel is opened first.
    m->SettingPanelActive();
    press("HIGH");
    EXPECT_EQ(Pref::get(Keys::quality), 3);
    EXPECT_EQ(engine::Device::qualityLevel(), 2);
    EXPECT_TRUE(m->qualityLevel3->object().activeInHierarchy());
    EXPECT_FALSE(m->qualityLevel2->object().activeInHierarchy());

    struct Time {
        const char* button;
        const char* word;
        engine::Ref<engine::Image> MenuUIManager::*base;
    };
    // DAY is the first-start default and comes last, so each press changes the stored word: DAY to
    // NIGHT, AUTO, CLOUDY and back to DAY.
    const Time times[] = {{"NIGHT", "NIGHT", &MenuUIManager::nightBtnImg}, {"AUTO", "AUTO", &MenuUIManager::autoBtnImg},
                          {"CLOUDY", "CLOUDY", &MenuUIManager::cloudyBtnImg}, {"DAY", "DAY", &MenuUIManager::dayBtnImg}};
    for (const Time& t : times) {
        press(t.button);
        EXPECT_EQ(Pref::get(Keys::CHOOSED_TIME), t.word);
        // Comparing addresses tells the pressed row from the others, so one button must have the
        // blue base and the other three the black one.
        for (const Time& other : times)
            EXPECT_EQ((m->*other.base)->sprite, &other == &t ? m->blueBaseImg : m->blackBaseImg) << t.word << other.word;
    }

    auto* music = m->_musicSlider->getComponent<engine::Slider>();
    press("Music Tab");
    EXPECT_TRUE(shown(m->_musicSlider));
    EXPECT_FALSE(shown(m->_soundSlider));
    music->setValue(0);
    EXPECT_FLOAT_EQ(Pref::get(Keys::MUSIC_VOLUME), 0);
    EXPECT_EQ(m->_musicSymbole->getComponent<engine::Image>()->sprite, m->soundSymboleOff);
    // The sound slider is hidden at this point, as the music tab is open, yet its value must have
    // reached both the listener and the button sound once OK is pressed.
    m->_soundSlider->getComponent<engine::Slider>()->setValue(0.25f);
    press("OK");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_FLOAT_EQ(m->_buttonTapSource->volume, 0.25f);
    EXPECT_TRUE(shown(m->menuPanel));
}

TEST_F(MenuUIManagerTest, TheLocomotiveViewerPagesAndItsArrows) {
    // The page number is static and may hold a value left by another test, so it is set before the
    // menu opens.
    MenuUIManager::_trainselect = 0;
    open();
    m->InfoPanelActive();
    // Pages count from 1 and the list from 0: page 2 is trainDetailList[1].
    auto page = [&](int n) { return shown(m->trainDetailList[std::size_t(n - 1)]); };
    // From 0 the right arrow leads to page 1, where the left arrow is hidden; the next press leads
    // to page 2, where it appears.
    m->LocomotiveRightArrow();
    EXPECT_EQ(MenuUIManager::_trainselect, 1);
    EXPECT_FALSE(shown(m->LeftArrow));
    m->LocomotiveRightArrow();
    EXPECT_TRUE(page(2));
    EXPECT_FALSE(page(1));
    EXPECT_TRUE(shown(m->LeftArrow));
    MenuUIManager::_trainselect = 0;
    m->LocomotiveLeftArrow();  // page -1: none shows
    for (std::size_t i = 0; i < m->trainDetailList.size(); ++i) EXPECT_FALSE(shown(m->trainDetailList[i]));
}

TEST_F(MenuUIManagerTest, OutsidePagesOpenOnlyWebAddressesThroughTheDevice) {
    std::vector<std::string> opened;
    // The opener is held globally and refers to the local `opened`, so it is replaced by an empty
    // one before this test ends.
    engine::Device::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    open();
    engine::LogCapture log;
    m->MoreApps();
    m->PrivacyPolicy();
    m->Game1Link();  // no address configured
    m->socialPageUrl = "javascript:alert(1)";
    m->FaceBookLink();
    engine::Device::setUrlOpener({});
    // The exact list shows that neither the page without an address nor the one with a script
    // address reached the opener.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/apps", "https://example.org/privacy"}));
    EXPECT_TRUE(log.contains("no address is set for the other game page"));
}

TEST_F(MenuUIManagerTest, QuittingAsksFirstWhileARouteOrLocomotiveDownloadRunsAndResetsTheGarage) {
    open();
    // Locomotive 3 is marked and selected so that the reset on quitting can be seen: both values
    // must be 0 at the end.
    Pref::set(Keys::TRAIN(3), 1);
    Pref::set(Keys::SELECTED_TRAIN, 3);
    // The flag reads the other way round from its name: false stands for a download in progress,
    // true for none. The locomotive flag below works the same way.
    m->_routeBundleController->downloadOnRoute = false;
    m->ApplicationExit();
    EXPECT_TRUE(shown(m->stopDownloadingPop));
    EXPECT_FALSE(rt.quitRequested());
    m->NoPopExit();
    EXPECT_FALSE(shown(m->stopDownloadingPop));
    // With the route flag back at true, the second question can come only from the locomotive
    // download.
    m->_routeBundleController->downloadOnRoute = true;
    m->_menuLocoController->downloadOn = false;
    m->ApplicationExit();
    EXPECT_TRUE(shown(m->stopDownloadingPop));
    // Agreeing to stop the download goes on to quit, whereas NoPopExit() above only closed the
    // question.
    m->StopDownloadingPopExit();
    frame();
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(Pref::get(Keys::SELECTED_TRAIN), 0);
    EXPECT_EQ(Pref::get(Keys::TRAIN(3)), 0);
}

}  // namespace
}  // namespace menu_test
