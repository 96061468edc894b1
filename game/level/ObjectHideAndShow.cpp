/*
 * Activates the content sets of the selected journey. start() derives two independent indices from
 * the journey number, the layout group and the route index, and hands them to activate(), which
 * accepts a set the scene lacks and warns about one that is too short. Apart from the forward and
 * reverse objects nothing is switched off here, so a set left active in the scene would stay on.
 */
#include "game/level/ObjectHideAndShow.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"

int ObjectHideAndShow::layoutGroup(int journey) {
    // Indexed by journey - 1: journey 6 reads entry 5, which is group 1.
    static constexpr int kGroups[] = {0, 0, 0, 1, 0, 1, 2, 3};
    return journey >= 1 && journey <= 8 ? kGroups[journey - 1] : -1;
}

void ObjectHideAndShow::activate(const Objects& list, int index, const char* name) {
    if (list.empty()) return;  // this scene has no such set
    if (index < 0 || index >= int(list.size())) {
        engine::Log::warning(std::string("ObjectHideAndShow: ") + name + " has no entry " + std::to_string(index));
        return;
    }
    // An entry that exists but is left empty is passed over without a warning.
    if (const auto& o = list[std::size_t(index)]) o->setActive(true);
}

void ObjectHideAndShow::start() {
    const int journey = Pref::get(Keys::SELECTED_JOURNEY);
    const int group = layoutGroup(journey);
    if (group >= 0) {
        // The order has to follow the group numbers, since the group is used directly as the
        // index.
        const engine::Ref<engine::Object>* signals[] = {&_HLSignal, &_LHSingnal, &_DASignal, &_ADSingnal};
        if (*signals[group]) (*signals[group])->setActive(true);
        activate(_TurnObjectList, group, "_TurnObjectList");
        activate(_GeneralAIObjectList, group, "_GeneralAIObjectList");
        activate(_GeneralAITrainObjectList, group, "_GeneralAITrainObjectList");
        activate(_SpeedLimitObjectList, group, "_SpeedLimitObjectList");
        activate(_PlayerObjectList, group, "_PlayerObjectList");
        activate(_PlayerAITrainsObjectList, group, "_PlayerAITrainsObjectList");
        activate(_TrackerBlockerObjectList, group, "_TrackerBlockerObjectList");
    }
    const int route = JourneyCatalogue::routeIndex(journey);
    activate(_LevelCompleteObjectList, route, "_LevelCompleteObjectList");
    activate(_NextStationObjectList, route, "_NextStationObjectList");
    if (group < 0) return;
    activate(_GreenLightObjectList, group, "_GreenLightObjectList");
    activate(_DefaultTrainsObjectList, group, "_DefaultTrainsObjectList");
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    // With any other stored value both direction objects keep the state the scene gave them.
    if (reverse != 0 && reverse != 1) return;
    if (_reverseJourneyObj) _reverseJourneyObj->setActive(reverse == 1);
    if (_forwardJourneyObj) _forwardJourneyObj->setActive(reverse == 0);
}
