#pragma once
// TrainSelection — the garage's eight locomotive slot buttons. A choice (or a tap on the chosen slot) moves
// on to the coaches (LocomotiveEngineShow::PlayNowButton). Reward codes of the closed slots 2-8: 2-6, 12, 13.
#include "game/menu/SlotSelection.h"

class LocomotiveEngineShow;

class TrainSelection : public SlotSelection {
public:
    engine::Ref<LocomotiveEngineShow> _locomotiveEngineshow;

    void Train1() { choose(1); }
    void Train2() { choose(2); }
    void Train3() { choose(3); }
    void Train4() { choose(4); }
    void Train5() { choose(5); }
    void Train6() { choose(6); }
    void Train7() { choose(7); }
    void Train8() { choose(8); }

protected:
    const Rules& rules() const override;
    void afterChoice() override;
    void closedTap(int slot) override;
};
