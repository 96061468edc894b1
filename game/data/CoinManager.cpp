#include "game/data/CoinManager.h"

#include "game/data/PrefKeys.h"

int CoinManager::coin = 0;

void CoinManager::earn(int amount) { coin = Pref::addWithoutWrapping(coin, amount); }

void CoinManager::awake() {
    if (!Pref::has(Keys::Coin)) {
        coin = 2500;
        Pref::set(Keys::Coin, coin);
        return;
    }
    coin = Pref::get(Keys::Coin);
}

void CoinManager::update() {
    // While a wallet runs, the in-memory balance is the truth: direct writes to "Coin" are replaced here.
    Pref::set(Keys::Coin, coin);
    if (engine::Text* t = coinPrint.get()) t->setText(std::to_string(coin));
}
