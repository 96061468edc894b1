/*
 * Builds the train for a built-in journey inside awake(): the stored preferences give a coach set
 * and a locomotive slot, the start table gives the pose, and one instance of the coach-set
 * template is created there. The locomotive is then switched on inside that instance, and
 * putOnTrack() hands each cart the journey's start piece. A journey outside the built-in range, or
 * a coach set without a template, ends the work with no train.
 */
#include "game/driving/TrainGeneration.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/TrainStartTable.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace {

// The list index of a slot number from the preference file; -1 (none) for slots below 1, without wrapping.
int slotIndex(int slot) { return slot >= 1 ? slot - 1 : -1; }

}  // namespace

void TrainGeneration::awake() {
    // A value other than 0 or 1 leaves selected_train_No as it was and engineSlot at 0.
    const int quickPlay = Pref::get(Keys::QUICK_PLAY);
    int engineSlot = 0;
    if (quickPlay == 0) {
        selected_train_No = slotIndex(Pref::get(Keys::DEFAULT_COACH_TRAIN_SELECT));
        engineSlot = Pref::get(Keys::DEFAULT_SELECT_ENGINE);
    } else if (quickPlay == 1) {
        selected_train_No = slotIndex(Pref::get(Keys::SELECTED_COACH));
        engineSlot = Pref::get(Keys::SELECTED_TRAIN);
    }
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    if (journey < 1 || journey > JourneyCatalogue::kBuiltInJourneys) return;
    // The range test above keeps the journey within the table's rows, so the optional is read
    // without a test.
    auto pose = TrainStartTable::startPose(journey);
    _train_pos = pose->position;
    _trainRot = engine::math::euler(0, pose->yaw, 0);

    if (selected_train_No < 0 || selected_train_No >= int(_allQuickPlayTrainList.size()) ||
        !_allQuickPlayTrainList[selected_train_No]) {
        engine::Log::warning("Train: coach set " + std::to_string(selected_train_No + 1) + " has no template");
        return;
    }
    engine::Object* train = scene().instantiate(*_allQuickPlayTrainList[selected_train_No], _train_pos, _trainRot);
    _InsMyTrain = train;
    // Slots count from 1 and children from 0, so slot 3 switches on child 2.
    if (engine::Object* loco = train->child(slotIndex(engineSlot)))
        loco->setActive(true);
    else
        engine::Log::warning("Train: the coach set holds no locomotive " + std::to_string(engineSlot));
    putOnTrack(*train, journey);
}

void TrainGeneration::putOnTrack(engine::Object& train, int journey) const {
    // Cannot wrap, because awake() has already turned away journeys below 1.
    std::size_t index = std::size_t(journey - 1);
    Oxbrin::Track::Track* start = index < _CurrentTrackList.size() ? _CurrentTrackList[index].get() : nullptr;
    const bool reverse = Pref::get(Keys::REVERSE_JOURNEY) == 1;
    for (auto* cart : train.getComponentsInChildren<Oxbrin::Track::TrackCart>()) {
        cart->SetCurrentTrack(start);
        if (reverse) cart->cartReversed = true;
    }
}
