/*
 * Gives the input's key map one named binding per menu action, pairing keyboard keys with
 * controller buttons where there are any, and eight more for the digit keys. The menu manager
 * calls it from its awake.
 */
#include "game/menu/MenuKeys.h"

#include "engine/input/Input.h"

namespace MenuKeys {

void install() {
    using engine::GamepadButton;
    using engine::Key;
    engine::KeyMap& map = engine::Input::keyMap();
    auto bind = [&](const char* name, std::vector<Key> keys, std::vector<GamepadButton> pad) {
        engine::ButtonBinding b;
        b.name = name;
        b.keys = std::move(keys);
        b.gamepadButtons = std::move(pad);
        map.setButton(std::move(b));
    };
    bind(kConfirm, {Key::Return}, {GamepadButton::A});
    bind(kBack, {Key::Escape, Key::Backspace}, {GamepadButton::B});
    bind(kUp, {Key::UpArrow, Key::W}, {GamepadButton::DPadUp});
    bind(kDown, {Key::DownArrow, Key::S}, {GamepadButton::DPadDown});
    bind(kLeft, {Key::LeftArrow}, {GamepadButton::DPadLeft});
    bind(kRight, {Key::RightArrow}, {GamepadButton::DPadRight});
    bind(kGarage, {Key::G}, {GamepadButton::Y});
    bind(kSettings, {Key::O}, {GamepadButton::Back});
    bind(kInfo, {Key::I}, {});
    bind(kTab, {Key::Tab}, {GamepadButton::LeftShoulder, GamepadButton::RightShoulder});
    for (int n = 1; n <= 8; ++n) {
        engine::ButtonBinding b;
        b.name = number(n);
        // Counts up from Alpha0, so the digits must be consecutive in Key: for n = 3 the binding
        // is "Menu 3" on Alpha0 + 3.
        b.keys = {Key(int(Key::Alpha0) + n)};
        map.setButton(std::move(b));
    }
}

}  // namespace MenuKeys
