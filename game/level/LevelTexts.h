#pragma once
// The level's number formats, shared by the HUD strip and the completion panel. Every display shows
// distances in km at 15 world units to the km.
#include <string>

namespace LevelTexts {

constexpr float kUnitsPerKm = 15;

// "MM : SS" for the HUD clock (minutes at least two digits). The clock is rounded to the whole second
// first, so 59.6 s reads "01 : 00", never "00 : 60".
std::string clock(float seconds);
// "M:SS mins" for the completion panel's used time, rounded the same way.
std::string usedTime(float seconds);
// Whole km of a world distance, rounded to the nearest: 1500 u → "100 km".
std::string km(float units);
// A value as a plain number: "300", "1500.5".
std::string plainNumber(float value);

}  // namespace LevelTexts
