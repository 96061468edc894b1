/*
 * Keeps one listener list for the whole program and feeds it from touch input. update scales the
 * drag and hands it to raiseMouseMoved, which calls the listeners; subscribe and unsubscribe may
 * run in the middle of that walk.
 */
#include "game/presentation/InputManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

std::vector<InputManager::Entry>& InputManager::listeners() {
    static std::vector<Entry> all;
    return all;
}

int InputManager::subscribe(Listener listener) {
    // Ids start at 1, which leaves 0 free to mean "not subscribed", as OrbitCamera uses it.
    static int nextId = 0;
    listeners().push_back({++nextId, std::move(listener)});
    return nextId;
}

namespace {
bool raising = false;  // while the event runs, leavers are only blanked, so the walk over the list stays valid
}  // namespace

void InputManager::unsubscribe(int id) {
    auto& all = listeners();
    for (Entry& e : all)
        if (e.id == id) e.listener = nullptr;
    if (!raising) all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return !e.listener; }), all.end());
}

std::size_t InputManager::listenerCount() { return listeners().size(); }

void InputManager::raiseMouseMoved(float x, float y) {
    auto& all = listeners();
    // A listener may raise the event again; only the outermost call clears `raising` and sweeps
    // out the blanked entries, since an inner sweep would shift the outer walk.
    const bool outer = !raising;
    raising = true;
    // Indexed against the live size, so a listener added during the walk is still called in this
    // round.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].listener) continue;
        const Listener call = all[i].listener;  // a subscription during the call may move the list
        call(x, y);
    }
    if (!outer) return;
    raising = false;
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return !e.listener; }), all.end());
}

void InputManager::update() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->currentSelectedGameObject()) return;
    if (engine::Input::touchCount() != 1) return;
    const engine::Vec2 moved = engine::Input::getTouch(0).deltaPosition;
    const float dt = engine::Time::deltaTime();
    _xMovement = moved.x * dt;
    _yMovement = moved.y * dt;
    raiseMouseMoved(_xMovement, _yMovement);
}
