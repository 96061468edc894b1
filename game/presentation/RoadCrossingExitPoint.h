#pragma once
// RoadCrossingExitPoint — closes the road-crossing zone when the player's locomotive enters its volume and
// switches the zone's group (its parent: the entry and exit volumes) off, so each zone pays once a level. A horn
// sounded inside the zone (SoundManager::_hornPlayDetact) pays 100 XP and 100 coins, told on the HUD.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LevelTimer;
class RewardNotice;

class RoadCrossingExitPoint : public engine::Behaviour {
public:
    static constexpr int kRewardXP = 100;
    static constexpr int kRewardCoins = 100;

    engine::Ref<LevelTimer> _levelTimerClass;  // found at start-up on "Level Time and XP"
    engine::Ref<RewardNotice> _rewardNotice;   // found at start-up on "Reward Notice"; optional

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
