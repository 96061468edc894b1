#pragma once
// CoachSelection — the garage's eight coach slot buttons. A choice (or a tap on the chosen slot) starts quick
// play (JourneyLockUnlock::QuickPlayLevelLoad). Reward codes of the closed slots 2-8: 7-11, 14, 15.
#include "game/menu/SlotSelection.h"

class JourneyLockUnlock;

class CoachSelection : public SlotSelection {
public:
    engine::Ref<JourneyLockUnlock> _journeylockUnlockScript;

    void AcCoach1() { choose(1); }
    void RajhdhaniCoach2() { choose(2); }
    void ShatabdiCoach3() { choose(3); }
    void CoalCoach4() { choose(4); }
    void FuelCoach5() { choose(5); }
    void GatimaanCoach6() { choose(6); }
    void GaribrathCoach7() { choose(7); }
    void HumsafarCoach8() { choose(8); }

protected:
    const Rules& rules() const override;
    void afterChoice() override;
};
