#pragma once
// SlotSelection — what the garage's locomotive and coach slot buttons share (TrainSelection,
// CoachSelection): eight slots, slot 1 always open, slots 2-8 open for this run only ("TRAIN2".."TRAIN8" or
// "COACH2".."COACH8" hold 1); the chosen slot is stored, downloadable slots 7 and 8 store their bundle name
// as well, and a tap on a closed slot stores its reward code in "REWARD_VIDEO". Three looks: chosen, open,
// closed (the scene's initial look).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/PrefKeys.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class SlotSelection : public engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    static constexpr int kSlots = 8;

    SpritePtr _trainSELECTED;       // the chosen slot
    SpritePtr _trainSELECTnoVideo;  // an open slot that is not chosen
    SpritePtr _trainSELECT;         // a closed slot
    std::vector<engine::Ref<engine::Image>> slotImages;  // the slot buttons' faces, index slot - 1
    engine::Ref<engine::Object> _unlockAlltrainButton;

    void awake() override;
    // Taps on slot 1..8; anything else is ignored.
    void choose(int slot);
    // Back to a fresh start: no choice stored, slots 2-8 closed.
    void ResetAllTrain();

protected:
    struct Rules {
        Keys::IntKey (*slotKey)(int slot);  // TRAIN / COACH
        const Keys::IntKey* selected;       // SELECTED_TRAIN / SELECTED_COACH
        const Keys::StringKey* bundleName;  // SELECTED_ENGINE_NAME / SELECTED_COACH_NAME
        const char* bundles[2];             // slots 7 and 8
        int rewardCodes[kSlots];            // index slot - 1; 0 for slot 1
    };
    virtual const Rules& rules() const = 0;
    // What follows a choice, or a tap on the chosen open slot.
    virtual void afterChoice() = 0;
    // A tap on a closed slot, after its reward code is stored.
    virtual void closedTap(int /*slot*/) {}

private:
    bool open(int slot) const;
    void look(int slot, const SpritePtr& sprite);
};
