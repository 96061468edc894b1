#pragma once
// TrainGeneration — the older assembler for the eight built-in journeys. Each of its coach-set templates holds
// every built-in locomotive as an inactive child; the chosen one is switched on. Works at wake-up, like
// TrainGenerationAdvance, which replaces it in the shipped scene.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {
class Track;
}

class TrainGeneration : public engine::Behaviour {
public:
    // --- scene ---
    std::vector<std::shared_ptr<engine::Prefab>> _allQuickPlayTrainList;  // one per coach set
    std::vector<engine::Ref<Oxbrin::Track::Track>> _CurrentTrackList;     // start piece of journeys 1..8

    // --- set at wake-up ---
    engine::Ref<engine::Object> _InsMyTrain;
    engine::Vec3 _train_pos{0};  // u, world
    engine::Quat _trainRot = engine::math::identity();
    int selected_train_No = 0;   // index into _allQuickPlayTrainList

    void awake() override;

private:
    void putOnTrack(engine::Object& train, int journey) const;
};
