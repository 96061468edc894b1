/*
 * Turns the stored selection into a coupled train in one pass at wake-up. The start pose is set
 * first, then AllTypeTrainGen() reads the preferences through choose(), gets both templates
 * through pick(), and replaces a missing one with the first built-in entry. build() creates the
 * objects from those templates, the pose and the route's start piece. Problems are gathered as
 * text along the way and logged as one warning, and only a lack of built-in templates to fall back
 * on leaves the level without a train.
 */
#include "game/driving/TrainGenerationAdvance.h"

#include <cctype>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/files/Files.h"
#include "game/data/JourneyCatalogue.h"
#include "game/data/PrefKeys.h"
#include "game/driving/TrainStartTable.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;

namespace {

// The locomotive template of slot 1 sits 3 u short of the placeholder on a journey-list start.
const engine::Vec3 kSlotOneShift{0, 0, 3};  // u, world

// Bundle names come from the preference store; only plain file names may reach the cache folder.
bool isPlainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and the loop rules out path separators, so
    // the name adds exactly one component to the path: "train_7.v2" passes, "../x" does not.
    if (name.empty() || name.front() == '.') return false;
    // The cast is needed because isalnum() is undefined for negative char values, which bytes
    // above 127 can be.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// The separator goes in front of a part once there is text before it, so "a" and "b" give "a; b"
// and a single part stays bare.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

// One reading of the preferences, handed on to build(), so that a fallback can change the engine
// slot for this train without touching the stored choice.
struct TrainGenerationAdvance::Choice {
    int mode = -1;       // "QUICK_PLAY": 0 journey list, 1 quick play, anything else chooses nothing
    int coachSlot = 0;
    int engineSlot = 0;  // the slot actually built (1 after a fallback)
    int reverse = 0;     // "REVERSE_JOURNEY"
};

void TrainGenerationAdvance::awake() {
    selectedJourneyPoint = Pref::get(Keys::SELECTED_JOURNEY);
    // Must come before AllTypeTrainGen(), since build() places the coach set at the pose stored
    // here.
    TrainPositionAndRotation(selectedJourneyPoint);
    AllTypeTrainGen();
}

void TrainGenerationAdvance::TrainPositionAndRotation(int journey) {
    auto pose = TrainStartTable::startPose(journey);
    if (!pose) return;
    _train_pos = pose->position;
    _trainRot = engine::math::euler(0, pose->yaw, 0);
}

// Each mode has its own pair of keys, so a quick-play choice does not disturb the one for the
// journey list. Under another mode both slots stay 0, and AllTypeTrainGen() does not look them up.
TrainGenerationAdvance::Choice TrainGenerationAdvance::choose() const {
    Choice c;
    c.mode = Pref::get(Keys::QUICK_PLAY);
    c.reverse = Pref::get(Keys::REVERSE_JOURNEY);
    if (c.mode == 1) {
        c.coachSlot = Pref::get(Keys::SELECTED_COACH);
        c.engineSlot = Pref::get(Keys::SELECTED_TRAIN);
    } else if (c.mode == 0) {
        c.coachSlot = Pref::get(Keys::DEFAULT_COACH_SELECT);
        c.engineSlot = Pref::get(Keys::DEFAULT_SELECT_TRAIN_ENGINE);
    }
    return c;
}

// Slots 1 to 6 come from the built-in list at slot - 1; slot 7 and up go to the bundle cache, the
// one case that uses bundleName. A failure returns nullptr and adds one entry to problems, so the
// caller can try both templates before it reports anything. Slot 0, a negative slot and an empty
// list entry all count as having no template.
std::shared_ptr<engine::Prefab> TrainGenerationAdvance::pick(
    const std::vector<std::shared_ptr<engine::Prefab>>& builtIn, int slot, const std::string& bundleName,
    const std::string& folder, const char* what, std::vector<std::string>& problems) {
    const std::string label = std::string(what) + " " + std::to_string(slot);
    if (slot > kBuiltInSlots) {
        std::string error;
        auto cached = loadCached(bundleName, folder, error);
        if (!cached) problems.push_back(label + " (\"" + bundleName + "\"): " + error);
        return cached;
    }
    if (slot >= 1 && slot <= int(builtIn.size()) && builtIn[slot - 1]) return builtIn[slot - 1];
    problems.push_back(label + " has no template");
    return nullptr;
}

void TrainGenerationAdvance::AllTypeTrainGen() {
    Choice c = choose();
    std::vector<std::string> problems;
    if (c.mode == 0 || c.mode == 1) {
        _coachIns = pick(_allCoachList, c.coachSlot, Pref::get(Keys::SELECTED_COACH_NAME), "AllCoach", "coach set",
                         problems);
        _engineIns = pick(_allEngineList, c.engineSlot, Pref::get(Keys::SELECTED_ENGINE_NAME), "AllLoco",
                          "locomotive", problems);
    } else {
        problems.push_back("\"QUICK_PLAY\" " + std::to_string(c.mode) + " selects no train");
    }
    // A level always gets a train: whatever could not be had falls back to built-in slot 1.
    if (!problems.empty())
        engine::Log::warning("Train: " + joined(problems) + "; using the built-in slot 1 instead");
    // The two fallbacks are independent: if only the locomotive's bundle is missing, the chosen
    // coach set is still used.
    if (!_coachIns && !_allCoachList.empty()) _coachIns = _allCoachList.front();
    if (!_engineIns && !_allEngineList.empty()) {
        _engineIns = _allEngineList.front();
        // build() shifts the locomotive of slot 1, so the slot has to name the template really
        // used and not the one asked for.
        c.engineSlot = 1;
    }
    // Also catches a list whose first entry is itself empty.
    if (!_coachIns || !_engineIns) {
        engine::Log::error("Train: the scene holds no built-in train templates; no train was built");
        return;
    }

    // A negative route index becomes a huge unsigned number here and fails the bounds test below,
    // which gives no start piece. The train is still built in that case, after a warning.
    std::size_t route = std::size_t(JourneyCatalogue::routeIndex(selectedJourneyPoint));
    defaultCurrentTrack = route < _CurrentTrackList.size() ? _CurrentTrackList[route].get() : nullptr;
    if (!defaultCurrentTrack)
        engine::Log::warning("Train: journey " + std::to_string(selectedJourneyPoint) + " has no start piece");
    build(*_coachIns, *_engineIns, c);
}

// Same lookup as for the stored selection, but the reason for a failure is dropped and the caller
// sees only nullptr.
std::shared_ptr<engine::Prefab> TrainGenerationAdvance::DownloadTrainAsset(const std::string& bundleName,
                                                                           const std::string& folderName) {
    std::string error;
    return loadCached(bundleName, folderName, error);
}

// The name is checked before any path is formed from it. The failures found here put their reason
// in error, which pick() adds to its message.
std::shared_ptr<engine::Prefab> TrainGenerationAdvance::loadCached(const std::string& bundleName,
                                                                   const std::string& folderName,
                                                                   std::string& error) const {
    if (!isPlainFileName(bundleName)) {
        error = "not a bundle name";
        return nullptr;
    }
    engine::AssetDatabase* assets = engine::AssetDatabase::current();
    if (!assets) {
        error = "no asset database to open bundles with";
        return nullptr;
    }
    const auto file = engine::Files::persistentDataPath() / folderName / (bundleName + engine::AssetBundle::kExtension);
    auto bundle = engine::AssetBundle::openFromFile(file, *assets, error);
    if (!bundle) return nullptr;
    // The bundle file and the template inside it share one name. There is no early return for a
    // null prefab, so the bundle is unloaded on both outcomes.
    auto prefab = bundle->loadAsset(bundleName, error);
    bundle->unload(true);
    return prefab;
}

// The order matters: the placeholder's pose is read before it is destroyed, and the locomotive
// joins the train before the carts are put on the track and the first coach is looked up.
engine::Object* TrainGenerationAdvance::build(engine::Prefab& coach, engine::Prefab& engine, const Choice& c) {
    engine::Scene& s = scene();
    engine::Object* train = s.instantiate(coach, _train_pos, _trainRot);
    engine::Object* placeholder = train->child(0);
    // A coach set without children has no placeholder, so the locomotive takes the root's own
    // pose.
    engine::Vec3 p = placeholder ? placeholder->position() : train->position();
    engine::Quat r = placeholder ? placeholder->rotation() : train->rotation();

    engine::Vec3 at = p;
    // The shift runs along the world z axis, whatever the train's yaw. With the placeholder at z =
    // 100, a journey-list start puts slot 1 at 103, or at 97 on a reverse journey; quick play
    // gives 100 and 97. Other slots stay at the placeholder.
    if (c.mode == 0 && c.engineSlot == 1) {
        engine::Log::info("q0");
        if (c.reverse == 0) {
            engine::Log::info("q0,r0");
            at = p + kSlotOneShift;
        } else if (c.reverse == 1) {
            engine::Log::info("q0,r1");
            at = p - kSlotOneShift;
        }
    } else if (c.mode == 1 && c.engineSlot == 1) {
        engine::Log::info("q0,r0");
        if (c.reverse == 0) {
            engine::Log::info("q1,r0");
        } else if (c.reverse == 1) {
            engine::Log::info("q1,r1");
            at = p - kSlotOneShift;
        }
    }
    engine::Object* loco = s.instantiate(engine, at, r);
    myEngineIns = loco;
    // At once, so that the children below are only the locomotive and the coaches.
    if (placeholder) s.destroyImmediate(placeholder);
    loco->setParent(train, true);
    // Makes the locomotive child 0, so that child(1) further down is the first coach.
    loco->setAsFirstSibling();

    // Looks at direct children only, which is where the template keeps its carts; the locomotive
    // is among them by now.
    for (engine::Object* child : train->children()) {
        auto* cart = child->getComponent<TrackCart>();
        if (!cart) continue;
        cart->SetCurrentTrack(defaultCurrentTrack.get());
        if (c.reverse == 1) cart->cartReversed = true;
    }

    // The joint sits on the locomotive and is tied to the first coach's body. If either is
    // missing, the train is still returned, uncoupled.
    auto* coupling = loco->getComponent<engine::ConfigurableJoint>();
    engine::Object* firstCoach = train->child(1);
    auto* coachBody = firstCoach ? firstCoach->getComponent<engine::Rigidbody>() : nullptr;
    if (coupling && coachBody)
        coupling->setConnectedBody(coachBody);
    else
        engine::Log::warning("Train: the locomotive cannot be coupled (no coupling joint or no first coach)");
    return train;
}
