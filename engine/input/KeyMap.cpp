/*
 * Keeps axis and button bindings in two vectors and looks them up by exact, case-sensitive name.
 * The defaults go in through the same setAxis and setButton that later overrides use, so a name
 * occurs at most once in each list.
 */
#include "engine/input/KeyMap.h"

#include <algorithm>

namespace engine {

namespace {

// Returns nullptr for an unknown name. The pointer refers into the vector, so adding a binding may
// invalidate it.
template <class B>
const B* findByName(const std::vector<B>& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const B& b) { return b.name == name; });
    return it == list.end() ? nullptr : &*it;
}

// Replacing overwrites the entry in place, which keeps the list's order; the whole binding is
// exchanged, not merged.
template <class B>
void replaceOrAdd(std::vector<B>& list, B binding) {
    auto it = std::find_if(list.begin(), list.end(), [&](const B& b) { return b.name == binding.name; });
    if (it == list.end())
        list.push_back(std::move(binding));
    else
        *it = std::move(binding);
}

}  // namespace

KeyMap KeyMap::defaults() {
    using K = Key;
    using G = GamepadButton;
    using A = GamepadAxis;
    KeyMap m;
    // The dead zone is left out of these initialisers, so each axis takes the default from
    // AxisBinding.
    m.setAxis({"Horizontal", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, {G::DPadRight}, {G::DPadLeft}, {A::LeftX}});
    m.setAxis({"Vertical", {K::W, K::UpArrow}, {K::S, K::DownArrow}, {G::DPadUp}, {G::DPadDown}, {A::LeftY}});
    m.setAxis({"Throttle", {K::W, K::UpArrow}, {K::S, K::DownArrow}, {G::DPadUp}, {G::DPadDown}, {A::LeftY}});
    m.setAxis({"Turn", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, {G::DPadRight}, {G::DPadLeft}, {A::LeftX}});
    m.setButton({"Fire1", {K::LeftControl}, {G::A}, {}, {0}});
    m.setButton({"Fire2", {K::LeftAlt}, {G::B}, {}, {1}});
    // Bindings may share inputs: Space feeds both Jump and Brake, and pad A feeds Fire1, Jump and
    // Horn.
    m.setButton({"Jump", {K::Space}, {G::A}, {}, {}});
    m.setButton({"Brake", {K::Space}, {G::B}, {A::LeftTrigger}, {}});
    m.setButton({"Forward", {K::F}, {G::RightShoulder}, {}, {}});
    m.setButton({"Reverse", {K::R}, {G::LeftShoulder}, {}, {}});
    m.setButton({"Pantograph", {K::P}, {G::Y}, {}, {}});
    m.setButton({"Horn", {K::H}, {G::A}, {}, {}});
    m.setButton({"Camera", {K::C}, {G::X}, {}, {}});
    m.setButton({"Pause", {K::Escape}, {G::Start}, {}, {}});
    return m;
}

const AxisBinding* KeyMap::axis(const std::string& name) const { return findByName(axes_, name); }
const ButtonBinding* KeyMap::button(const std::string& name) const { return findByName(buttons_, name); }
void KeyMap::setAxis(AxisBinding binding) { replaceOrAdd(axes_, std::move(binding)); }
void KeyMap::setButton(ButtonBinding binding) { replaceOrAdd(buttons_, std::move(binding)); }

}  // namespace engine
