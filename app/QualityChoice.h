#pragma once
// The player's graphics quality: the preference `quality` (1 low, 2 medium, 3 high; the menu's settings write
// it) and `railcab --quality N` (the same numbers), turned into the renderer's levels 0..2.
//
// At start the command line wins, then the stored preference; with neither the renderer picks (low on a
// software renderer). While the game runs, QualityPreference hands each new value of the preference to
// Device::setQualityLevel, which the window's renderer listens to.
#include <optional>

#include "engine/core/Runtime.h"

namespace QualityChoice {

// The renderer level of a preference or command-line value; values past either end are clamped.
int levelOf(int choice);
// The level the window starts at, or engine::WindowSettings::kAutomaticQuality when nobody chose one.
int startLevel(std::optional<int> commandLine);

}  // namespace QualityChoice

class QualityPreference : public engine::Service {
public:
    // Remembers the value stored now, so that only later changes are applied.
    QualityPreference();
    void endFrame(engine::Runtime&) override;

private:
    int seen_;
};
