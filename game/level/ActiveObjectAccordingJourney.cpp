/*
 * Looks up the selected journey's layout group once at start and activates the matching scenery
 * set, if the scene assigns one.
 */
#include "game/level/ActiveObjectAccordingJourney.h"

#include "game/data/PrefKeys.h"
#include "game/level/ObjectHideAndShow.h"

void ActiveObjectAccordingJourney::start() {
    const int group = ObjectHideAndShow::layoutGroup(Pref::get(Keys::SELECTED_JOURNEY));
    if (group < 0) return;
    // The group number is the index here, so the order must match layoutGroup().
    const engine::Ref<engine::Object>* sets[] = {&_howarahToLucknow, &_LucknowTohowarah, &_DelhiToAgra, &_AgraToDelhi};
    if (*sets[group]) (*sets[group])->setActive(true);
}
