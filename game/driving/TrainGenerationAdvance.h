#pragma once
// TrainGenerationAdvance — builds the player's train when the driving scene loads: picks the coach set and
// the locomotive (built-in templates, or bundles cached in the persistent data folder), places the coach set
// at the journey's start, swaps its placeholder locomotive for the chosen one, couples them and puts every
// cart on the route's start piece (marked reversed on a reverse journey).
//
// It works at wake-up, so the start-up of every other behaviour already finds a complete train tagged
// "player_train" whose first child is the locomotive tagged "player_engine".
//
// Template shapes: a coach set is one root (tag "player_train") whose direct children are all carts
// (TrackCart + Rigidbody); child 0 is a placeholder marking the locomotive's place, child 1 the first coach.
// A locomotive is a root with a TrackCart, a Rigidbody and a ConfigurableJoint (the coupling).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {
class Track;
}

class TrainGenerationAdvance : public engine::Behaviour {
public:
    static constexpr int kBuiltInSlots = 6;  // slots 7 and up are downloaded bundles

    // --- scene ---
    std::vector<std::shared_ptr<engine::Prefab>> _allEngineList;  // entry n - 1 is locomotive n
    std::vector<std::shared_ptr<engine::Prefab>> _allCoachList;   // entry n - 1 is coach set n
    std::vector<engine::Ref<Oxbrin::Track::Track>> _CurrentTrackList;  // start piece by route index

    // --- set at wake-up ---
    engine::Vec3 _train_pos{0};                     // u, world
    engine::Quat _trainRot = engine::math::identity();
    std::shared_ptr<engine::Prefab> _coachIns;
    std::shared_ptr<engine::Prefab> _engineIns;
    int selectedJourneyPoint = 0;
    engine::Ref<Oxbrin::Track::Track> defaultCurrentTrack;
    engine::Ref<engine::Object> myEngineIns;

    void awake() override;

    // Sets the coach set's start pose from the start table; a journey outside it leaves the pose alone.
    void TrainPositionAndRotation(int journey);
    // Chooses, loads, creates and couples the train for the stored selection.
    void AllTypeTrainGen();
    // The template `bundleName` from <data folder>/<folderName>/<bundleName>.assetBundles; nullptr when the
    // file is missing or unreadable or holds no such template.
    std::shared_ptr<engine::Prefab> DownloadTrainAsset(const std::string& bundleName, const std::string& folderName);

private:
    struct Choice;
    Choice choose() const;
    std::shared_ptr<engine::Prefab> pick(const std::vector<std::shared_ptr<engine::Prefab>>& builtIn, int slot,
                                         const std::string& bundleKeyValue, const std::string& folder,
                                         const char* what, std::vector<std::string>& problems);
    std::shared_ptr<engine::Prefab> loadCached(const std::string& bundleName, const std::string& folderName,
                                               std::string& error) const;
    engine::Object* build(engine::Prefab& coach, engine::Prefab& engine, const Choice& choice);
};
