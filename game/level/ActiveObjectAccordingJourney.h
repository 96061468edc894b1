#pragma once
// ActiveObjectAccordingJourney — switches on, at level start, the scenery set of the selected journey's layout
// group (journeys 1..8; see ObjectHideAndShow).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ActiveObjectAccordingJourney : public engine::Behaviour {
public:
    // --- scene: one set per layout group ---
    engine::Ref<engine::Object> _howarahToLucknow, _LucknowTohowarah, _DelhiToAgra, _AgraToDelhi;

    void start() override;
};
