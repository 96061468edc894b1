#pragma once
// The services a player's input goes through in a headless run, for as long as this object lives: keys and
// touches (InputService) and the UI that turns them into presses and slider moves (UiService, on a 1280 × 720
// screen).
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/UiService.h"

class PlayerInput {
public:
    explicit PlayerInput(engine::Runtime& rt) : rt_(rt) {
        engine::Input::reset();
        rt_.addService(&input);
        rt_.addService(&ui);
        ui.setScreenSize({1280, 720});
    }
    ~PlayerInput() {
        rt_.removeService(&ui);
        rt_.removeService(&input);
        engine::Input::reset();
    }
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    engine::InputService input;
    engine::UiService ui;

private:
    engine::Runtime& rt_;
};
