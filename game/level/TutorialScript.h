#pragma once
// TutorialScript — the four hints of the first drive, on the tutorial overlay of the driving scene: the
// throttle, the brake, the switch control and the horn, one after another, each moved on by its own button.
// It runs while "Tutorial_123" holds 102 (written by the menu's first start) and stores 130 once finished;
// a level left before the last hint leaves 102, so the hints come again on the next drive.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TutorialScript : public engine::Behaviour {
public:
    static constexpr int kDue = 102, kFinished = 130;
    static constexpr float kFirstHintDelay = 3;  // s after the level starts

    engine::Ref<engine::Object> paddleUp, breakPaddle, Starin, Horn;  // the four hints

    void awake() override;  // the hints' buttons answer the menu keys (Return, pad A)
    void start() override;

    // --- bound to the hints' buttons ---
    void paddleUpT();
    void brackPadelT();
    void StrainT();
    void HornT();
    void FinishTutorial();
};
