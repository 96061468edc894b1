/*
 * Keeps one shared instance alive across scenes and copies the selected journey's texts from the
 * catalogue into preferences, where the loading-screen functions read them. The tip stays in
 * memory in _tipsLine, so ShowTips() has to run before it is read.
 */
#include "game/data/LoadingScreenData.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"

LoadingScreenData* LoadingScreenData::_loadingScreenData = nullptr;

void LoadingScreenData::awake() {
    // A duplicate leaves before the resets below, so waking another instance later in the run does
    // not close slots opened since the start.
    if (_loadingScreenData && _loadingScreenData != this) {
        scene().destroyImmediate(&object());
        return;
    }
    engine::Runtime::current().dontDestroyOnLoad(object());
    _loadingScreenData = this;
    // Every start of the game begins with only the first locomotive and coach slots open.
    Pref::set(Keys::SELECTED_TRAIN, 1);
    for (int slot = 2; slot <= 8; ++slot) Pref::set(Keys::TRAIN(slot), 0);
    Pref::set(Keys::SELECTED_COACH, 1);
    for (int slot = 2; slot <= 8; ++slot) Pref::set(Keys::COACH(slot), 0);
}

void LoadingScreenData::onDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving instance.
    if (_loadingScreenData == this) _loadingScreenData = nullptr;
}

void LoadingScreenData::ShowLoadingData() {
    auto t = JourneyCatalogue::texts(Pref::get(Keys::SELECTED_JOURNEY));
    if (!t) return;
    Pref::set(Keys::SOURCE_JOURNEY_NAME, t->source);
    Pref::set(Keys::DESTINATION_JOURNEY_NAME, t->destination);
    Pref::set(Keys::MIDDLE_STATION, t->middleStation);
    Pref::set(Keys::JOURNEY_TRAIN_NAME, t->trainName);
}

void LoadingScreenData::ShowTips() {
    int n = engine::Random::range(1, 9);
    _tipsLine = JourneyCatalogue::tips()[n - 1];
}
