/*
 * Adding a wallet loads the stored balance into the static `coin`, and each frame then copies the
 * static to the label and the store. The static outlives a test, so every test adds a wallet to
 * reload it from its own store.
 */
#include "DataFixture.h"
#include "game/data/CoinManager.h"
#include "game/data/PrefKeys.h"

namespace {
class CoinTest : public DataTest {
protected:
    engine::Text* text = nullptr;
    CoinManager* addWallet() {
        engine::Object* o = scene.createObject("wallet");
        text = o->addComponent<engine::Text>();
        auto* w = o->addComponent<CoinManager>();
        w->coinPrint = text;
        return w;
    }
};
}  // namespace

TEST_F(CoinTest, FreshStoreStartsWith2500StoredAtOnce) {
    addWallet();
    EXPECT_EQ(CoinManager::coin, 2500);
    EXPECT_EQ(Pref::get(Keys::Coin), 2500);
    frame();
    EXPECT_EQ(text->text, "2500");
}

TEST_F(CoinTest, WakingWalletLoadsTheStoredBalance) {
    Pref::set(Keys::Coin, 777);
    CoinManager::coin = 5;
    addWallet();
    EXPECT_EQ(CoinManager::coin, 777);
}

TEST_F(CoinTest, CreditsShowAndStoreInTheNextFrameDirectWritesAreLost) {
    addWallet();
    frame();
    CoinManager::coin += 1000;
    frame();
    EXPECT_EQ(text->text, "3500");
    EXPECT_EQ(Pref::get(Keys::Coin), 3500);
    // The store holds 3600 until the frame overwrites it with the static's 3500.
    Pref::set(Keys::Coin, Pref::get(Keys::Coin) + 100);
    frame();
    EXPECT_EQ(Pref::get(Keys::Coin), 3500);
    EXPECT_EQ(text->text, "3500");
}
