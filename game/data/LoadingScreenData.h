#pragma once
// Carries the journey texts and the loading tip between scenes. One instance lives for the whole run: the
// first to wake survives scene loads and resets the garage unlocks; any later one destroys its own object.
#include <string>

#include "engine/core/Behaviour.h"

class LoadingScreenData : public engine::Behaviour {
public:
    // The live instance; null until the first one wakes.
    static LoadingScreenData* _loadingScreenData;

    std::string _tipsLine;  // the tip chosen by the last ShowTips()

    void awake() override;
    void onDestroy() override;

    // Writes the four journey-text keys of the selected journey 1..8; writes nothing for other numbers.
    void ShowLoadingData();
    // Picks one of the eight tips at random into _tipsLine.
    void ShowTips();
};
