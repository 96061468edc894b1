/*
 * Supplies the coach keys and codes to the shared slot logic and, after a choice, starts quick
 * play if the script is set.
 */
#include "game/menu/CoachSelection.h"

#include "game/menu/JourneyLockUnlock.h"

const SlotSelection::Rules& CoachSelection::rules() const {
    static const Rules r{Keys::COACH, &Keys::SELECTED_COACH, &Keys::SELECTED_COACH_NAME, {"garibrath_coach", "humsafar_coach"},
                         {0, 7, 8, 9, 10, 11, 14, 15}};
    return r;
}

void CoachSelection::afterChoice() {
    if (_journeylockUnlockScript) _journeylockUnlockScript->QuickPlayLevelLoad();
}
