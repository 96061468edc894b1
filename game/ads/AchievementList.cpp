/*
 * Copies the player service's achievement states into the scene's rows by index, so row 0 shows
 * state 0. Enabling the object and calling Show both run the same refill; nothing here refreshes
 * the rows in between.
 */
#include "game/ads/AchievementList.h"

#include "engine/platform/players/PlayerService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

const engine::Color kUnlocked{0.22f, 0.74f, 0.4f, 1};
const engine::Color kLocked{0.35f, 0.4f, 0.48f, 1};

// Gives null when the row has too few children, so callers test the result before writing.
template <class T>
T* childComponent(engine::Object& row, std::size_t index) {
    const auto& children = row.children();
    return index < children.size() ? children[index]->getComponent<T>() : nullptr;
}

}  // namespace

void AchievementList::onEnable() { fill(); }

void AchievementList::Show() {
    object().setActive(true);
    // Fills even if activation has already run onEnable, which covers a list that was active
    // before the call.
    fill();
}

void AchievementList::Hide() { object().setActive(false); }

void AchievementList::fill() {
    engine::PlayerService& players = engine::PlayerService::current();
    if (_playerName)
        _playerName->text = players.isAuthenticated() ? players.userName() : "Not signed in: achievements are not kept";
    const std::vector<engine::AchievementState> states = players.achievements();
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        engine::Object* row = _rows[i].get();
        if (!row) continue;
        // With 10 rows and 8 states, rows 8 and 9 are hidden; states beyond the last row are not
        // shown.
        row->setActive(i < states.size());
        if (i >= states.size()) continue;
        const engine::AchievementState& a = states[i];
        if (auto* title = childComponent<engine::Text>(*row, 0)) title->text = a.title;
        if (auto* description = childComponent<engine::Text>(*row, 1)) description->text = a.description;
        if (auto* mark = childComponent<engine::Image>(*row, 2)) {
            mark->icon = a.unlocked() ? engine::Icon::Check : engine::Icon::Lock;
            mark->color = a.unlocked() ? kUnlocked : kLocked;
        }
    }
}
