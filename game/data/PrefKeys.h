#pragma once
// Every preference key the game uses, with its type. Reads and writes go through these typed keys, so a key is
// always read with the type it is written with. Keys are case-sensitive and share one flat namespace: the route
// flag "9" and the locomotive flag "wdp_engine" are simply two keys.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/platform/prefs/Prefs.h"

namespace Keys {

template <class T>
struct Key {
    std::string name;
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
using StringKey = Key<std::string>;

// --- selection handed from the menu to the driving scene ---
inline const IntKey SELECTED_JOURNEY{"SELECTED_JOURNEY"};        // journey 1..8 built in, 9+ downloaded, 0 none
inline const IntKey REVERSE_JOURNEY{"REVERSE_JOURNEY"};          // 1 reverse, 0 forward; other values: inert
inline const IntKey QUICK_PLAY{"QUICK_PLAY"};                    // 1 quick play from the garage, 0 journey list
inline const IntKey DEFAULT_SELECT_TRAIN_ENGINE{"DEFAULT_SELECT_TRAIN_ENGINE"};  // locomotive slot, journey list
inline const IntKey DEFAULT_COACH_SELECT{"DEFAULT_COACH_SELECT"};                // coach slot, journey list
inline const IntKey SELECTED_TRAIN{"SELECTED_TRAIN"};            // locomotive slot chosen in the garage
inline const IntKey SELECTED_COACH{"SELECTED_COACH"};            // coach slot chosen in the garage
inline const StringKey SELECTED_ENGINE_NAME{"SELECTED_ENGINE_NAME"};  // bundle of locomotive slot 7 or 8
inline const StringKey SELECTED_COACH_NAME{"SELECTED_COACH_NAME"};    // bundle of coach slot 7 or 8
inline const IntKey DEFAULT_SELECT_ENGINE{"DEFAULT_SELECT_ENGINE"};            // level default locomotive slot
inline const IntKey DEFAULT_COACH_TRAIN_SELECT{"DEFAULT_COACH_TRAIN_SELECT"};  // level default coach slot
inline const StringKey CHOOSED_TIME{"CHOOSED_TIME"};             // "DAY", "CLOUDY", "NIGHT" or "AUTO"
inline const StringKey SOURCE_JOURNEY_NAME{"SOURCE_JOURNEY_NAME"};
inline const StringKey DESTINATION_JOURNEY_NAME{"DESTINATION_JOURNEY_NAME"};
inline const StringKey MIDDLE_STATION{"MIDDLE_STATION"};         // one-character middle-station text
inline const StringKey JOURNEY_TRAIN_NAME{"JOURNEY_TRAIN_NAME"};

// --- settings ---
inline const FloatKey SOUND_VOLUME{"SOUND_VOLUME"};  // 0..1, also the master listener volume
inline const FloatKey MUSIC_VOLUME{"MUSIC_VOLUME"};  // 0..1
inline const IntKey quality{"quality"};              // 1 low, 2 medium, 3 high
inline const StringKey PROFILE_NAME{"PROFILE_NAME"};
inline const IntKey SELECTED_CAMERA{"SELECTED_CAMERA"};  // driving view 0..6 the next camera press applies
inline const IntKey CAMERA_BOUND{"CAMERA_BOUND"};        // 1: the look-around yaw is clamped
inline const StringKey CONTENT_SERVER{"CONTENT_SERVER"};  // base address of the content server; "" = the shipped one

// --- progress and wallet ---
inline const IntKey Coin{"Coin"};                            // mirrors the wallet's in-memory balance
inline const IntKey COMPLETED_JOURNEY{"COMPLETED_JOURNEY"};  // journeys 1..value are open
inline const IntKey Tutorial_123{"Tutorial_123"};            // 102 tutorial due, 130 finished
inline const IntKey adcountpp{"adcountpp"};
inline const IntKey Noads{"Noads"};
inline const IntKey REWARD_VIDEO{"REWARD_VIDEO"};
// 1 = locomotive / coach slot n (1..8) is open.
inline IntKey TRAIN(int slot) { return {"TRAIN" + std::to_string(slot)}; }
inline IntKey COACH(int slot) { return {"COACH" + std::to_string(slot)}; }

// --- statistics ---
inline const IntKey TOTAL_EARNED_XP{"TOTAL_EARNED_XP"};
inline const IntKey TOTAL_COMPLETED_DISTANCE{"TOTAL_COMPLETED_DISTANCE"};  // km
inline const IntKey TOTAL_CRASH_COUNT{"TOTAL_CRASH_COUNT"};  // completions since the last crash
inline const IntKey RED_LIGHT_STOP{"RED_LIGHT_STOP"};
inline const IntKey TRACK_CHANGES{"TRACK_CHANGES"};

// --- download bookkeeping ---
// 1 = the route bundle of that journey was downloaded; the key is the journey number in decimal.
inline IntKey routeDownloaded(int journey) { return {std::to_string(journey)}; }
// 1 = that locomotive or coach bundle was downloaded.
inline IntKey bundleDownloaded(const std::string& bundleName) { return {bundleName}; }
inline const FloatKey ROUTE_VERSION{"ROUTE_VERSION"};

// --- read but never written: they keep their default ---
inline const IntKey NO_ENGINE{"NO_ENGINE"};
inline const IntKey NO_COACH{"NO_COACH"};
inline const IntKey DEFAULT_TRAIN_SELECT{"DEFAULT_TRAIN_SELECT"};
inline const IntKey TRAIN_SELECT_VIDEO{"TRAIN_SELECT_VIDEO"};
inline const IntKey COACH_SELECT_VIDEO{"COACH_SELECT_VIDEO"};

}  // namespace Keys

// Typed access to the preference store.
namespace Pref {
inline int get(const Keys::IntKey& k) { return engine::Prefs::getInt(k.name); }
inline float get(const Keys::FloatKey& k) { return engine::Prefs::getFloat(k.name); }
inline std::string get(const Keys::StringKey& k) { return engine::Prefs::getString(k.name); }
inline void set(const Keys::IntKey& k, int v) { engine::Prefs::setInt(k.name, v); }
inline void set(const Keys::FloatKey& k, float v) { engine::Prefs::setFloat(k.name, v); }
inline void set(const Keys::StringKey& k, const std::string& v) { engine::Prefs::setString(k.name, v); }
template <class T>
bool has(const Keys::Key<T>& k) { return engine::Prefs::hasKey(k.name); }

// Values come from a file anyone can edit. A counter may hold any int: adding to it stops at the ends
// instead of wrapping round to the other sign.
inline int addWithoutWrapping(int value, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    return amount > 0 ? INT_MAX : INT_MIN;
}
inline void add(const Keys::IntKey& k, int amount) { set(k, addWithoutWrapping(get(k), amount)); }
// A volume, 0..1: full volume when none is stored yet or what is stored is no number.
inline float volume(const Keys::FloatKey& k) {
    const float v = has(k) ? get(k) : 1.f;
    return std::isnan(v) ? 1.f : std::clamp(v, 0.f, 1.f);
}
}  // namespace Pref
