#pragma once
// PeopleAnimStop — a volume beyond a station: the first time the player's locomotive enters it the station's
// crowd is hidden again. At the station a journey starts from (`main`), the crowd is shown at start-up; the stop
// volume must then come after the station's start volumes in the scene, whose start-up hides it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PeopleAnimStop : public engine::Behaviour {
public:
    engine::Ref<engine::Object> stationPeople;  // scene: the crowd
    bool main = false;                          // scene: the crowd is shown at start-up
    bool once = false;                          // set at start-up, cleared when the crowd is hidden

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
