#pragma once
// DoubleCoinOffer — on the completion panel: each time the panel shows, its double-coin button is offered
// when a rewarded video is ready (hidden otherwise), and pressing it plays the video for the "DoubleCoins"
// reward. The reward doubles the level's money through the level controller (RewardDispatch), which also
// withdraws the offer; closing the video early grants nothing and leaves the offer standing.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DoubleCoinOffer : public engine::Behaviour {
public:
    engine::Ref<engine::Object> DoubleCoinButton;  // scene: the completion panel's double-coin button

    void onEnable() override;
    // Bound to the double-coin button.
    void WatchForDoubleCoins();
};
