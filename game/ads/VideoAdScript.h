#pragma once
// VideoAdScript — the advert component the garage and the level reference. When it wakes it sets the target
// frame rate to 60. Its show operations do nothing: the closed slots' video path is not connected.
//
// The log stays as --log-level sets it; a running game keeps its diagnostics.
#include "engine/core/Behaviour.h"

class VideoAdScript : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    void awake() override;
    void ShowAd() {}
    void ShowRewardedAd() {}
};
