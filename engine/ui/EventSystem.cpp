#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Enabled event systems in the order they were enabled; the last one is current.
std::vector<EventSystem*>& enabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& s = enabledSystems();
    return s.empty() ? nullptr : s.back();
}

void EventSystem::onEnable() {
    auto& s = enabledSystems();
    std::erase(s, this);
    s.push_back(this);
}

EventSystem::~EventSystem() { std::erase(enabledSystems(), this); }

void EventSystem::onDisable() { std::erase(enabledSystems(), this); }

}  // namespace engine
