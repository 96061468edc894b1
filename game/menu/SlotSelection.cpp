/*
 * Marks the slot buttons from stored preferences and handles taps on them. awake paints the chosen
 * and the open slots and leaves closed ones with the scene's look; choose then repaints just the
 * two slots a new choice touches. The choice and the unlocks live in the preferences, while the
 * derived class supplies keys, codes and follow-ups through rules, afterChoice and closedTap.
 */
#include "game/menu/SlotSelection.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

bool SlotSelection::open(int slot) const { return slot == 1 || Pref::get(rules().slotKey(slot)) == 1; }

void SlotSelection::look(int slot, const SpritePtr& sprite) {
    if (slot < 1 || slot > int(slotImages.size())) return;
    if (engine::Image* image = slotImages[std::size_t(slot - 1)].get()) image->sprite = sprite;
}

void SlotSelection::awake() {
    const Rules& r = rules();
    Pref::set(r.slotKey(1), 1);
    int chosen = Pref::get(*r.selected);
    if (chosen == 0) {
        look(1, _trainSELECTED);
        Pref::set(*r.selected, chosen = 1);
    } else if (chosen < 1 || chosen > kSlots) {
        engine::Log::warning("Garage: the stored " + r.selected->name + " " + std::to_string(chosen) +
                             " is not a slot 1-8; no slot is marked");
    }
    // Slot 1 is left out because open() accepts it without a lookup; a single closed slot keeps
    // the unlock button.
    bool allOpen = true;
    for (int slot = 2; slot <= kSlots; ++slot) allOpen = allOpen && open(slot);
    if (allOpen && _unlockAlltrainButton) _unlockAlltrainButton->setActive(false);
    if (chosen < 1 || chosen > kSlots) return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (slot == chosen) look(slot, _trainSELECTED);
        else if (open(slot)) look(slot, _trainSELECTnoVideo);
    }
}

void SlotSelection::choose(int slot) {
    if (slot < 1 || slot > kSlots) return;
    const Rules& r = rules();
    const int chosen = Pref::get(*r.selected);
    if (!open(slot)) {
        if (chosen != slot) {
            Pref::set(Keys::REWARD_VIDEO, r.rewardCodes[slot - 1]);
            closedTap(slot);
        }
        return;
    }
    if (chosen != slot) {
        if (open(chosen)) look(chosen, _trainSELECTnoVideo);
        look(slot, _trainSELECTED);
        Pref::set(*r.selected, slot);
        // Bundle names begin at slot 7, so slot 7 reads bundles[0] and slot 8 reads bundles[1].
        if (slot >= 7) Pref::set(*r.bundleName, std::string(r.bundles[slot - 7]));
    }
    afterChoice();
}

void SlotSelection::ResetAllTrain() {
    const Rules& r = rules();
    // 0 makes the next awake choose slot 1 again; the sprites are not repainted here.
    Pref::set(*r.selected, 0);
    for (int slot = 2; slot <= kSlots; ++slot) Pref::set(r.slotKey(slot), 0);
}
