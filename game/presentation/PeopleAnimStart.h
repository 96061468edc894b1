#pragma once
// PeopleAnimStart — a volume before a station: the station's crowd is hidden from start-up until the player's
// locomotive first enters the volume, and then shown, so the platforms fill as the train arrives.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PeopleAnimStart : public engine::Behaviour {
public:
    engine::Ref<engine::Object> stationPeople;  // scene: the crowd
    bool once = false;                          // set at start-up, cleared when the crowd is shown

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
