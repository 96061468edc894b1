#pragma once
// RewardNotice — a line on the HUD that tells the player what a deed earned ("+100 XP"), shown for a few
// seconds of game time and then hidden again. Its object stays active; the text's object is shown and hidden.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class RewardNotice : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _text;  // scene: the line; its object is hidden while no notice shows
    float _showSeconds = 3;           // s of scaled time a notice stays

    float _left = 0;  // s until the shown notice hides; 0 while none shows

    void start() override;
    void update() override;
    // Shows `message`, replacing any notice still on screen, for _showSeconds.
    void Show(const std::string& message);
};
