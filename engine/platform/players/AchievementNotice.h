#pragma once
// engine::AchievementNotice — the "achievement unlocked" notice of the local player service: a card at the
// top centre of the screen on a canvas above the game's, kept across scene loads.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Text;

class AchievementNotice {
public:
    static constexpr int kSortOrder = 1100;  // above the game and its adverts

    ~AchievementNotice();
    // Shows `title`, or nothing when it is empty.
    void show(Runtime& runtime, const std::string& title);
    Object* card() const { return card_.get(); }

private:
    void build(Runtime& runtime);

    Ref<Object> root_, card_;
    Ref<Text> title_;
};

}  // namespace engine
