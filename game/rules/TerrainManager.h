#pragma once
// TerrainManager — a trigger that switches a terrain section on or off as the player's locomotive passes it,
// so that sections can be switched on ahead of the train and off behind it. At start-up the section is on only
// where `MainStation` is set.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TerrainManager : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> terrain;
    bool disable = false;      // the entry switches the section off instead of on
    bool MainStation = false;  // the section is on from the start

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
