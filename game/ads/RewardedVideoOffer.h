#pragma once
// RewardedVideoOffer — a control that offers a rewarded video: each time the offer's object becomes active
// (its panel shows) the button is hidden until a video is ready, then shown; from then on the offer leaves it
// alone (a granted reward may hide it for good). Pressing it plays the video for RewardType (see
// RewardDispatch). The completion panel offers "DoubleCoins", the menu "MenuCoins". Closing the video early
// grants nothing and leaves the offer standing.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class RewardedVideoOffer : public engine::Behaviour {
public:
    engine::Ref<engine::Object> OfferButton;  // scene
    std::string RewardType;                   // scene

    void onEnable() override;
    void update() override;  // only until the button has been offered
    // Bound to the offer's button.
    void WatchRewardedVideo();

private:
    bool offerIfReady();
};
