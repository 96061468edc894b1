#pragma once
// ObjectHideAndShow — switches on, at level start, the content sets of the selected journey: signals, AI
// trains, blocks, signs and trackside triggers by the journey's layout group, and the journey's own
// destination and station objects by its route index. The scene starts with all of them inactive.
//
// Layout groups: journeys 1, 2, 3, 5 → 0; 4, 6 → 1; 7 → 2; 8 → 3. Journeys 9 and up have no group: only
// their destination and station objects are switched on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ObjectHideAndShow : public engine::Behaviour {
public:
    using Objects = std::vector<engine::Ref<engine::Object>>;

    // --- scene: indexed by layout group (four entries each, or none) ---
    Objects _TurnObjectList, _GeneralAIObjectList, _GeneralAITrainObjectList, _SpeedLimitObjectList;
    Objects _PlayerObjectList, _PlayerAITrainsObjectList, _TrackerBlockerObjectList, _GreenLightObjectList;
    Objects _DefaultTrainsObjectList;
    // --- scene: indexed by route index (one entry per journey of the scene) ---
    Objects _LevelCompleteObjectList, _NextStationObjectList;
    // --- scene: one each ---
    engine::Ref<engine::Object> _forwardJourneyObj, _reverseJourneyObj;
    engine::Ref<engine::Object> _HLSignal, _LHSingnal, _DASignal, _ADSingnal;  // signals of groups 0..3

    void start() override;

    // The layout group of a built-in journey 1..8; -1 for any other.
    static int layoutGroup(int journey);

private:
    void activate(const Objects& list, int index, const char* name);
};
