#pragma once
// Scripted key presses for headless runs (`railcab --input`), so that a run can raise the pantograph, pause, or
// drive a stretch of line and be repeated exactly, for screenshots and checks. The script is a list of
// KEY@FRAME (a tap: down in that frame, up in the next) and KEY@FIRST-LAST (held from frame FIRST up to and
// including LAST), separated by spaces or commas; frames count from 1. Keys: A-Z, 0-9, Space, Escape,
// Return, Up, Down, Left, Right. Tap:NAME@FRAME taps the middle of the shown UI element named NAME (an
// underscore stands for a space: Tap:Pause_Button@200), as a finger would; a name not shown then taps nothing.
#include <string>
#include <vector>

#include "engine/input/InputTypes.h"

class ScriptedInput {
public:
    // False with `error` naming the bad entry.
    bool parse(const std::string& script, std::string& error);
    // Queues the presses and releases due before `frame` runs.
    void beforeFrame(long frame) const;
    bool empty() const { return presses_.empty() && taps_.empty(); }

private:
    struct Press {
        engine::Key key;
        long down, up;  // frames
    };
    struct Tap {
        std::string element;
        long frame;
    };
    std::vector<Press> presses_;
    std::vector<Tap> taps_;
};
