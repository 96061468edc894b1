/*
 * Turns the layout groups' folder names into the scene's per-kind lists and deactivates the object
 * behind every name it finds.
 */
#include "tools/scenegen/JourneyScenery.h"

#include <utility>

namespace railcab::world {
namespace {

// The lists, by folder kind (DrivingScene's group folders).
const std::pair<const char*, const char*> kGroupLists[] = {
    {"_SpeedLimitObjectList", "speedLimits"},     {"_TurnObjectList", "switches"},
    {"_GeneralAIObjectList", "generalAIStarts"},  {"_GeneralAITrainObjectList", "generalAITrains"},
    {"_TrackerBlockerObjectList", "blocks"},
};
// One object per group: its signals.
const char* const kSignalFields[] = {"_HLSignal", "_LHSingnal", "_DASignal", "_ADSingnal"};

// A missing kind gives null; "folders" itself must be present, since the const lookup cannot add
// it.
Json folderOf(const Json& group, const char* kind) {
    const Json& folders = group["folders"];
    return folders.contains(kind) ? folders[kind] : Json(nullptr);
}

void switchOff(const Json& name, const ObjectRefs& names) {
    if (!name.is_string()) return;
    auto it = names.find(name.get<std::string>());
    if (it != names.end()) it->second->setActive(false);
}

}  // namespace

Json journeySceneryLists(const Json& groups, const ObjectRefs& names) {
    Json fields = Json::object();
    for (const auto& [field, kind] : kGroupLists) {
        Json list = Json::array();
        bool any = false;
        // Every group adds an entry, null where it lacks the kind, so positions stay group
        // indices: with folders in groups 0 and 2 the list is [a, null, c].
        for (const Json& g : groups) {
            list.push_back(folderOf(g, kind));
            any = any || list.back().is_string();
            switchOff(list.back(), names);
        }
        if (any) fields[field] = list;
    }
    // Signals take one field per group, so the loop is bounded by the four field names too. Unlike
    // the lists, a group without signals still writes its field, as null.
    for (size_t g = 0; g < groups.size() && g < std::size(kSignalFields); ++g) {
        fields[kSignalFields[g]] = folderOf(groups[g], "signals");
        switchOff(fields[kSignalFields[g]], names);
    }
    return fields;
}

}  // namespace railcab::world
