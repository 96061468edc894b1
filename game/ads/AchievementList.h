#pragma once
// AchievementList — the profile's list of the ten achievements and the player's name, filled from the player
// service each time it is shown. Each row is an object whose children are its title (a Text), its
// description (a Text) and its mark (an Image: a tick once unlocked, a lock before).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class AchievementList : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _playerName;         // scene
    std::vector<engine::Ref<engine::Object>> _rows;  // scene, in check order

    void onEnable() override;
    // Bound to the buttons that open and close the list (its own object).
    void Show();
    void Hide();

private:
    void fill();
};
