#pragma once
// RewardedVideoOffer — a control that offers a rewarded video: each time the offer's object becomes active
// (its panel shows) the button is shown when a video is ready and hidden otherwise; pressing it plays the
// video for RewardType (see RewardDispatch). The completion panel offers "DoubleCoins", the menu "MenuCoins".
// Closing the video early grants nothing and leaves the offer standing.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class RewardedVideoOffer : public engine::Behaviour {
public:
    engine::Ref<engine::Object> OfferButton;  // scene
    std::string RewardType;                   // scene

    void onEnable() override;
    // Bound to the offer's button.
    void WatchRewardedVideo();
};
