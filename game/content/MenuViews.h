#pragma once
// What the download controllers tell the menu. The journey list and the garage (game/menu) derive from these
// views, so the controllers never depend on the menu's own classes and work without them (the headless
// --download command has no menu at all). Every call is made on the main thread from a controller's routine.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

enum class ModelKind { Locomotive, CoachSet };

// The journey list (JourneyLockUnlock).
class JourneyScreenView : public engine::Behaviour {
public:
    // Shows the load button of journey `buttonNo` and makes the dependency pop-up's play button usable.
    virtual void ShowLoadButton(int buttonNo) = 0;
    // Refreshes the route, locomotive and coach rows of the dependency pop-up for journey `jrnyNo`.
    virtual void CheckAllJourneyDependencies(const std::string& routNm, int jrnyNo) = 0;
    // Starts the selected journey.
    virtual void LoadLevelJourney() = 0;
    // The route download button pressed last (its `selectedButtondown`), or nullptr.
    virtual engine::Object* selectedButtondownObject() const = 0;
};

// The garage (LocomotiveEngineShow).
class GarageView : public engine::Behaviour {
public:
    // The model of each slot, index slot − 1 (`newEngineList`, `newCoachList`); an empty entry: not loaded.
    // A controller puts a cached model's preview at its slot's index, filling an empty entry there (or
    // growing the list with empty entries up to it).
    virtual std::vector<engine::Ref<engine::Object>>& slotModels(ModelKind kind) = 0;
    // The slot on show (`showingTrainNo`, `showingCoachNo`).
    virtual int shownSlot(ModelKind kind) const = 0;
};
