#pragma once
// The coin wallet. The balance lives in memory, shared by every wallet and kept across scene loads; each
// wallet loads it from "Coin" when it wakes and writes it back, and shows it, every frame.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class CoinManager : public engine::Behaviour {
public:
    static int coin;  // coins; other code adds to it with earn()

    // Adds `amount` to the balance; the balance came from the preference file and may already be near the
    // largest int, so it stops there instead of wrapping round to a debt.
    static void earn(int amount);

    engine::Ref<engine::Text> coinPrint;  // scene: where this wallet shows the balance

    void awake() override;
    void update() override;
};
