#pragma once
// engine::KeyMap — named axes and buttons, each fed by keys, game-controller buttons and axes, and mouse
// buttons. Input::getAxis / getButton look names up here; games may replace or add bindings at start-up.
//
// Defaults (documented for players in docs/playing.md):
//   axes    "Horizontal" A/D, Left/Right, left stick x, d-pad
//           "Vertical"   W/S, Up/Down, left stick y, d-pad
//           "Throttle"   W/S, Up/Down, left stick y, d-pad up/down
//           "Turn"       A/D, Left/Right, left stick x, d-pad left/right
//   buttons "Fire1" left mouse, Left Ctrl, pad A    "Jump" Space, pad A
//           "Brake" Space, pad B, left trigger      "Forward" F, right shoulder
//           "Reverse" R, left shoulder              "Pantograph" P, pad Y
//           "Horn" H, pad A                         "Camera" C, pad X
//           "Pause" Escape, pad Start
#include <string>
#include <vector>

#include "engine/input/InputTypes.h"

namespace engine {

struct AxisBinding {
    std::string name;
    std::vector<Key> positiveKeys, negativeKeys;
    std::vector<GamepadButton> positiveButtons, negativeButtons;
    std::vector<GamepadAxis> gamepadAxes;  // the strongest deflection wins
    float deadZone = 0.19f;                // stick deflection below this reads 0
};

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;
    std::vector<GamepadAxis> gamepadTriggers;  // held while the axis reads above 0.5
    std::vector<int> mouseButtons;             // 0 left, 1 right, 2 middle
};

class KeyMap {
public:
    // The bindings listed at the top of this header.
    static KeyMap defaults();

    const AxisBinding* axis(const std::string& name) const;
    const ButtonBinding* button(const std::string& name) const;
    // Adds a binding or replaces the one of the same name.
    void setAxis(AxisBinding binding);
    void setButton(ButtonBinding binding);
    const std::vector<AxisBinding>& axes() const { return axes_; }
    const std::vector<ButtonBinding>& buttons() const { return buttons_; }

private:
    std::vector<AxisBinding> axes_;
    std::vector<ButtonBinding> buttons_;
};

}  // namespace engine
