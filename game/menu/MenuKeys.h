#pragma once
// The menu's named buttons, so every menu control answers a key and a controller button as well as a press
// (each widget names one in its `action`; only shown widgets answer). Documented in docs/playing.md.
//   "Menu Confirm"   Return, pad A            the screen's main button (play, let's go, choose, OK)
//   "Menu Back"      Escape, Backspace, pad B back, or the exit question on the main panel
//   "Menu Up/Down"   Up/W, Down/S, d-pad      the previous / next journey of the list
//   "Menu Left/Right" Left, Right, d-pad     the previous / next slot of the garage
//   "Menu Garage"    G, pad Y                 the garage (main panel)
//   "Menu Settings"  O, pad Back              the settings (main panel)
//   "Menu Info"      I                        the information panel (main panel)
//   "Menu Tab"       Tab, pad shoulders       the other tab (garage: coaches/locomotives; settings: music/sound)
//   "Menu 1".."Menu 8" 1-8                    slot n in the garage, quality 1-3 and time of day 4-7 in the settings
#include <string>

namespace MenuKeys {

inline constexpr const char* kConfirm = "Menu Confirm";
inline constexpr const char* kBack = "Menu Back";
inline constexpr const char* kUp = "Menu Up";
inline constexpr const char* kDown = "Menu Down";
inline constexpr const char* kLeft = "Menu Left";
inline constexpr const char* kRight = "Menu Right";
inline constexpr const char* kGarage = "Menu Garage";
inline constexpr const char* kSettings = "Menu Settings";
inline constexpr const char* kInfo = "Menu Info";
inline constexpr const char* kTab = "Menu Tab";
inline std::string number(int n) { return "Menu " + std::to_string(n); }

// Adds the bindings above to the input's key map (again: replaces them).
void install();

}  // namespace MenuKeys
