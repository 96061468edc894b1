/*
 * Turns times, distances and plain values into display strings. Both time formats go through one
 * split into whole minutes and seconds, so they round alike.
 */
#include "game/level/LevelTexts.h"

#include <cmath>
#include <cstdio>

namespace LevelTexts {
namespace {

struct MinutesSeconds {
    long minutes;
    long seconds;
};

// Negative times count as 0. 125.5 rounds to 126, which gives 2 minutes and 6 seconds.
MinutesSeconds split(float seconds) {
    const long whole = seconds > 0 ? std::lround(seconds) : 0;
    return {whole / 60, whole % 60};
}

}  // namespace

std::string clock(float seconds) {
    const MinutesSeconds t = split(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld : %02ld", t.minutes, t.seconds);
    return text;
}

std::string usedTime(float seconds) {
    const MinutesSeconds t = split(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld mins", t.minutes, t.seconds);
    return text;
}

std::string km(float units) { return std::to_string(std::lround(units / kUnitsPerKm)) + " km"; }

std::string plainNumber(float value) {
    // The 1e15 bound keeps the value within long long. Other values go to %g, which keeps six
    // significant digits: 12345.67 reads "12345.7".
    if (value == std::floor(value) && std::fabs(value) < 1e15f) return std::to_string(std::llround(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

}  // namespace LevelTexts
