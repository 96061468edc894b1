#include "game/menu/TrainSelection.h"

#include "engine/core/Log.h"
#include "game/menu/LocomotiveEngineShow.h"

const SlotSelection::Rules& TrainSelection::rules() const {
    static const Rules r{Keys::TRAIN, &Keys::SELECTED_TRAIN, &Keys::SELECTED_ENGINE_NAME, {"wdm3a_engine", "wdp_engine"},
                         {0, 2, 3, 4, 5, 6, 12, 13}};
    return r;
}

void TrainSelection::afterChoice() {
    if (_locomotiveEngineshow) _locomotiveEngineshow->PlayNowButton();
}

// A rewarded video would open the slot; that path is not connected, so the slot stays closed.
void TrainSelection::closedTap(int slot) {
    if (slot == 2) engine::Log::info("one Train 2");
    engine::Log::info("Garage: locomotive slot " + std::to_string(slot) + " is closed (reward code " +
                      std::to_string(rules().rewardCodes[slot - 1]) + ")");
}
