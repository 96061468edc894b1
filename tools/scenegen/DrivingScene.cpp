#include "tools/scenegen/DrivingScene.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/data/JourneyCatalogue.h"
#include "tools/scenegen/ItemBuilders.h"
#include "tools/scenegen/JourneyPlan.h"
#include "tools/scenegen/JourneyScenery.h"
#include "tools/scenegen/Scenery.h"
#include "tools/scenegen/StationPeople.h"

namespace railcab::world {
namespace {

using Oxbrin::Track::Track;

// The layout groups' scenery-set objects, by group index.
const char* const kGroupNames[] = {"_howarahToLucknow", "_LucknowTohowarah", "_DelhiToAgra", "_AgraToDelhi"};

Json vec(const glm::dvec3& v) { return Json::array({v.x, v.y, v.z}); }

// Direction of travel of a group on a track, from the journeys that use it (+1 when there are none).
double groupFacing(const LineDef& line, const std::string& track, const std::string& group) {
    for (const JourneyDef& j : line.journeys)
        if (j.track == track && std::to_string(j.group) == group) return j.reverse ? -1 : 1;
    return 1;
}

// The folder of a layout group that holds items of one kind, so that the per-group lists of the scene's
// controllers can point at them: "G0 Speed Limits", "G0 Signals", "G0 Blocks" ...
engine::Object* groupFolder(engine::Scene& scene, engine::Object* group, size_t index, const std::string& kind,
                            Json& folders) {
    static const std::map<std::string, std::pair<const char*, const char*>> byKind = {
        {"sign", {"speedLimits", "Speed Limits"}},   {"signal", {"signals", "Signals"}},
        {"aistart", {"signals", "Signals"}},         {"block", {"blocks", "Blocks"}},
        {"crossing", {"crossings", "Road Crossings"}}, {"switch", {"switches", "Switches"}},
        {"aitrain", {"generalAITrains", "General AI Trains"}}, {"aitrainstart", {"generalAIStarts", "General AI Starts"}},
    };
    auto it = byKind.find(kind);
    std::pair<const char*, const char*> folder = it == byKind.end() ? std::make_pair("other", "Other Items") : it->second;
    std::string name = "G" + std::to_string(index) + " " + folder.second;
    for (engine::Object* child : group->children())
        if (child->name() == name) return child;
    folders[index][folder.first] = name;
    return place(scene, group, name);
}

void buildItems(engine::Scene& scene, const LineGeometry& geometry, const BuiltLine& built, AssetSink& sink,
                const std::string& prefix, const std::vector<engine::Object*>& groups, engine::Object* common,
                ObjectRefs& named, Json& folders) {
    const LineDef& line = geometry.line();
    std::map<std::string, int> counts;
    std::vector<const ItemDef*> order;
    for (const ItemDef& item : line.items) order.push_back(&item);
    std::stable_sort(order.begin(), order.end(), [](const ItemDef* a, const ItemDef* b) { return itemStage(*a) < itemStage(*b); });
    for (const ItemDef* each : order) {
        const ItemDef& item = *each;
        const ItemBuilder& build = itemBuilder(item);
        auto group = item.values.find("group");
        engine::Object* parent = common;
        double facing = 1;
        std::string label = item.kind;
        if (group != item.values.end() && group->second != "all") {
            size_t g = std::stoul(group->second);
            if (g >= groups.size()) throw SourceError(item.where.file, item.where.line, "no layout group " + group->second);
            parent = groupFolder(scene, groups[g], g, item.kind, folders);
            facing = groupFacing(line, item.track, group->second);
            label += " G" + group->second;
        }
        const TrackDef& track = *line.track(item.track);
        ItemContext c{scene, geometry, track, item, parent, sink, prefix, geometry.trackPose(track, item.at), facing,
                      label + " " + std::to_string(++counts[label]), named, &groups, &built};
        build(c);
    }
}

// One end of a branch as the journeys that run towards it meet it: a switch between the main line and the
// branch.
struct SwitchSite {
    std::string name;  // of its volumes: "Switch NAME Approach", "Switch NAME Boundary"
    const BranchDef* branch = nullptr;
    double at = 0;       // chainage of the switch, u
    double facing = 1;   // +1: met by journeys running with rising chainage, -1 against it
    Track* approach = nullptr;
    Track* mainLine = nullptr;  // the approach piece's way on along the track
    Track* sideLine = nullptr;  // and into the branch
    bool branchOnRight = false;  // as the driver coming up to the switch sees it
};

// Which side of the track the branch lies on, `u` u along it: +1 right, -1 left (seen with rising chainage).
double branchSide(const LineGeometry& g, const BranchDef& b, double u) {
    const TrackDef& track = *g.line().track(b.track);
    TrackPose on = g.branchPose(b, u);
    TrackPose main = g.trackPose(track, g.nearestChainage(track, on.position));
    glm::dvec3 right(std::cos(main.heading * M_PI / 180), 0, -std::sin(main.heading * M_PI / 180));
    return glm::dot(on.position - main.position, right) > 0 ? 1 : -1;
}

// A branch's switches: where it leaves its track (met by journeys running with rising chainage) and, for a
// loop, where it comes back (met by those running against it).
std::vector<SwitchSite> switchSites(const LineGeometry& g, const BuiltLine& built, const BranchDef& b) {
    const BuiltTrack& main = built.tracks.at(b.track);
    const BuiltTrack& branch = built.branches.at(b.name);
    const double length = g.branchAlignment(b).length();
    std::vector<SwitchSite> sites;
    SwitchSite leaving{b.name, &b, b.at, 1};
    leaving.approach = main.pieces[pieceAt(main.plans, b.at - 1e-6)];
    leaving.mainLine = leaving.approach->NextTrack();
    leaving.sideLine = branch.pieces.front();
    leaving.branchOnRight = branchSide(g, b, std::min(20.0, length / 2)) > 0;
    if (leaving.mainLine) sites.push_back(leaving);
    if (b.ends != BranchDef::End::Rejoin) return sites;
    const double back = g.rejoinChainage(b);
    SwitchSite returning{b.name + " Return", &b, back, -1};
    returning.approach = main.pieces[pieceAt(main.plans, back + 1e-6)];
    returning.mainLine = returning.approach->PrevTrack();
    returning.sideLine = branch.pieces.back();
    // Coming the other way, the driver sees the branch on the other hand.
    returning.branchOnRight = branchSide(g, b, std::max(length - 20.0, length / 2)) < 0;
    if (returning.mainLine) sites.push_back(returning);
    return sites;
}

// The layout groups of the journeys that pass a switch running towards it.
std::vector<int> groupsMeeting(const LineGeometry& g, const SwitchSite& site) {
    std::vector<int> groups;
    for (const JourneyDef& j : g.line().journeys) {
        if (j.track != site.branch->track || (j.reverse ? -1.0 : 1.0) != site.facing) continue;
        JourneyPlan plan = planJourney(g, j);
        const double ahead = plan.distanceTo(site.at);
        if (ahead > 0 && ahead < plan.length() && std::find(groups.begin(), groups.end(), j.group) == groups.end())
            groups.push_back(j.group);
    }
    return groups;
}

// For each switch of the line, in the scenery set of each layout group whose journeys run towards it: the
// approach volume 150 u before it, which offers the player the choice and shows the way the route goes, and
// the boundary volume around it, which locks the choice while the train is on the switch.
void buildSwitches(engine::Scene& scene, const LineGeometry& g, const BuiltLine& built, const std::vector<engine::Object*>& groups,
                   Json& folders) {
    const LineDef& line = g.line();
    for (const BranchDef& b : line.branches) {
        const TrackDef& track = *line.track(b.track);
        for (const SwitchSite& site : switchSites(g, built, b)) {
            const std::vector<int> meeting = groupsMeeting(g, site);
            const bool routeRight = b.routeTakesBranch == site.branchOnRight;
            ObjectRefs refs{{"approach", &site.approach->object()},
                            {"main", &site.mainLine->object()},
                            {"branch", &site.sideLine->object()}};
            for (int group : meeting) {
                engine::Object* folder = groupFolder(scene, groups[size_t(group)], size_t(group), "switch", folders);
                const std::string name = "Switch " + site.name + (meeting.size() > 1 ? " G" + std::to_string(group) : "");
                const glm::quat turn = site.facing > 0 ? glm::quat(1, 0, 0, 0) : glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0));
                TrackPose before = g.trackPose(track, site.at - 150 * site.facing), at = g.trackPose(track, site.at);
                engine::Object* volume = place(scene, folder, name + " Approach", glm::vec3(before.position),
                                               glm::quat(before.rotation) * turn);
                addTrigger(*volume, {8, 6, 4}, {0, 3, 0});
                addRegistered(*volume, "Oxbrin.Track.DefinedSwitchTrack",
                              {{"_currentTrack", "approach"},
                               {"_leftTrack", site.branchOnRight ? "main" : "branch"},
                               {"_rightTrack", site.branchOnRight ? "branch" : "main"},
                               {"_turnSide", routeRight ? "right" : "left"}},
                              refs);
                engine::Object* boundary = place(scene, folder, name + " Boundary", glm::vec3(at.position),
                                                 glm::quat(at.rotation) * turn);
                addTrigger(*boundary, {14, 6, 40}, {0, 3, 0});
                addRegistered(*boundary, "Oxbrin.Track.TrainSwitchBoundary");
            }
        }
    }
}

// A buffer stop at the end of each siding, clear of the last piece's free end.
void buildSidingBlocks(engine::Scene& scene, const LineGeometry& g, AssetSink& sink, const std::string& prefix,
                       engine::Object* common) {
    for (const BranchDef& b : g.line().branches) {
        if (b.ends != BranchDef::End::Block) continue;
        buildBlock(scene, common, "block Branch " + b.name, g.branchPose(b, g.branchAlignment(b).length() - 8), 1, sink,
                   prefix);
    }
}

// A trigger volume over a platform's length on the journey's track.
engine::Object* platformVolume(engine::Scene& scene, engine::Object* parent, const std::string& name,
                               const LineGeometry& g, const TrackDef& track, double from, double to,
                               const std::string& tag = "Untagged") {
    TrackPose mid = g.trackPose(track, (from + to) / 2);
    engine::Object* o = place(scene, parent, name, glm::vec3(mid.position), glm::quat(mid.rotation), tag);
    addTrigger(*o, {6, 8, float(to - from)}, {0, 4, 0});
    return o;
}

engine::Object* marker(engine::Scene& scene, engine::Object* parent, const std::string& name, const TrackPose& at,
                       double facing) {
    glm::quat r(at.rotation);
    if (facing < 0) r = r * glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0));
    return place(scene, parent, name, glm::vec3(at.position), r);
}

// A journey's wrong-way block stands this far behind its start (u), behind the longest train; it is left out
// where the line's own buffers stand within kLineEndClearance of it.
constexpr double kWrongWayBlockDistance = 260;
constexpr double kLineEndClearance = 60;

Json buildJourney(engine::Scene& scene, const LineGeometry& g, const BuiltLine& built, const JourneyDef& j,
                  engine::Object* journeysRoot, AssetSink& sink, const std::string& assetPrefix) {
    JourneyPlan plan = planJourney(g, j);
    if (j.group < 0 || j.group >= int(std::size(kGroupNames)))
        throw SourceError(j.where.file, j.where.line, "a layout group is 0 to 3");
    const TrackDef& track = *plan.track;
    const BuiltTrack& chain = built.tracks.at(track.name);
    std::string tag = std::string("J").append(std::to_string(j.number));
    engine::Object* root = place(scene, journeysRoot, "Journey " + std::to_string(j.number));
    engine::Object* stations = place(scene, root, tag + " Stations");
    engine::Object* destination = place(scene, root, tag + " Destination");
    engine::Object* stops = place(scene, root, tag + " Stops");
    stations->setActive(false);
    destination->setActive(false);

    Json stationList = Json::array(), stopList = Json::array();
    for (size_t i = 0; i < plan.stops.size(); ++i) {
        const PlannedStop& stop = plan.stops[i];
        const StationDef& st = *stop.station;
        bool last = i + 1 == plan.stops.size();
        double ahead = plan.direction;
        std::string base = tag + " " + st.id;
        double near = ahead > 0 ? st.from : st.to, far = ahead > 0 ? st.to : st.from;
        engine::Object* folder = last ? destination : stations;
        engine::Object* platform = platformVolume(scene, folder, base + (last ? " Destination" : " Platform"), g, track,
                                                  st.from, st.to);
        engine::Object* approach = marker(scene, folder, last ? "final_station_msg" : base + " Approach",
                                          g.trackPose(track, near - 600 * ahead), ahead);
        addTrigger(*approach, {8, 6, 4}, {0, 3, 0});
        addRegistered(*approach, "StationSignalLights", {{"_comingStationNo", st.number}});
        std::string missedName;
        if (last) {
            addRegistered(*platform, "LevelComplete");
        } else {
            engine::Object* missed = marker(scene, folder, base + " Missed Stop", g.trackPose(track, far + 25 * ahead), ahead);
            addTrigger(*missed, {8, 6, 4}, {0, 3, 0});
            addRegistered(*missed, "MidStationNotStopSimFail");
            missedName = missed->name();
            addRegistered(*platform, "MidStationWait", {{"_midStationStopFail", missedName}}, {{missedName, missed}});
        }
        std::string stopName = tag + " Stop " + std::to_string(i + 1);
        marker(scene, stops, stopName, g.trackPose(track, stop.chainage), ahead);
        stopList.push_back(stopName);
        stationList.push_back({{"id", st.id},
                               {"name", st.name},
                               {"number", st.number},
                               {"role", last ? "destination" : "middle"},
                               {"chainage", stop.chainage},
                               {"volume", platform->name()},
                               {"approach", approach->name()},
                               {"missedStop", missedName},
                               {"position", vec(g.trackPose(track, stop.chainage).position)}});
    }
    // Switched on with the journey's stations: a driver who sets off the wrong way crashes into it instead of
    // running the whole line backwards.
    const double behind = plan.startChainage - kWrongWayBlockDistance * plan.direction;
    if (behind > kLineEndClearance && behind < g.length() - kLineEndClearance)
        buildBlock(scene, stations, tag + " Wrong Way Block", g.trackPose(track, behind), -plan.direction, sink, assetPrefix);
    size_t startIndex = pieceAt(chain.plans, plan.startChainage);
    return {{"journey", j.number},
            {"track", track.name},
            {"routeObject", chain.object->name()},
            {"startPiece", chain.pieces[startIndex]->object().name()},
            {"reverse", j.reverse},
            {"group", j.group},
            {"groupObject", kGroupNames[j.group]},
            {"start", vec(j.start)},
            {"yaw", j.yaw},
            {"startChainage", plan.startChainage},
            {"length", plan.length()},
            {"allottedTime", j.allottedTime},
            {"plannedTime", driveTime(plan)},
            {"stationsObject", stations->name()},
            {"destinationObject", destination->name()},
            {"stopMarkers", stopList},
            {"stations", stationList}};
}

void nameAll(engine::Object* o, ObjectRefs& names) {
    names.emplace(o->name(), o);
    for (engine::Object* c : o->children()) nameAll(c, names);
}

// The scene's level controllers on the objects the game looks up by name, wired to the stop markers, station
// and destination objects and scenery sets of the line's eight journeys (1 to 8, or 9 to 16), by route index. Their types are registered by the game; until
// one is, its object is there without it.
void buildControllers(engine::Scene& scene, const Json& journeys, const Json& groups) {
    ObjectRefs names;
    for (engine::Object* r : scene.roots()) nameAll(r, names);
    Json destinations = Json::array(), stations = Json::array();
    Json stops = Json::object();
    const char* stopLists[] = {"_nextLevelObjectHP", "_nextLevelObjectHM", "_nextLevelObjectPL", "_nextLevelObjectLP",
                               "_nextLevelObjectHL", "_nextLevelObjectLH", "_nextLevelObjectDA", "_nextLevelObjectAD"};
    // By route index: journeys 1..8 on the main line, 9..16 on the downloaded route.
    std::vector<const Json*> byRoute(std::size(stopLists), nullptr);
    for (const Json& j : journeys) {
        std::size_t index = std::size_t(JourneyCatalogue::routeIndex(j["journey"].get<int>()));
        if (index < byRoute.size()) byRoute[index] = &j;
    }
    for (std::size_t i = 0; i < byRoute.size(); ++i) {
        if (!byRoute[i]) return;  // not a line with a level of eight journeys
        destinations.push_back((*byRoute[i])["destinationObject"]);
        stations.push_back((*byRoute[i])["stationsObject"]);
        stops[stopLists[i]] = (*byRoute[i])["stopMarkers"];
    }
    Json sets = Json::object();
    for (size_t g = 0; g < groups.size(); ++g) sets[kGroupNames[g]] = groups[g]["object"];
    // The train assembler and the cab controller come with the cab (DrivingCab.h), the sound manager with the
    // level's sound (LevelSound.h).
    engine::Object* root = place(scene, nullptr, "Level Controllers");
    addController(*place(scene, root, "Level Time and XP"), "LevelTimer", stops, names);
    // Measures the journey with the most stops through them; the figures are in the debug log at level start.
    const Json* most = &stops.begin().value();
    for (const auto& [list, markers] : stops.items())
        if (markers.size() > most->size()) most = &markers;
    addController(*place(scene, root, "Route Measure"), "CalculateExactDistance",
                  {{"_allCheckPtsTrfm", *most}, {"indexNo", most->size() > 1 ? 1 : 0}}, names);
    engine::Object* scenery = place(scene, root, "Journey Scenery");
    addController(*scenery, "ActiveObjectAccordingJourney", sets, names);
    Json hideAndShow = journeySceneryLists(groups, names);
    hideAndShow["_LevelCompleteObjectList"] = destinations;
    hideAndShow["_NextStationObjectList"] = stations;
    addController(*scenery, "ObjectHideAndShow", hideAndShow, names);
    addController(*place(scene, root, "GameController"), "GameController", Json::object(), names);
    addController(*place(scene, root, "TrainSwitch"), "Oxbrin.Track.TrainSwitch", Json::object(), names);
    // The blast and the rest of the level's objects and HUD are added with the cab (LevelPanels.h).
}

}  // namespace

void buildLights(engine::Scene& scene, AssetSink& sink, const glm::vec3& cameraAt) {
    engine::Object* sun = place(scene, nullptr, "Sun", {0, 200, 0}, glm::quat(glm::radians(glm::vec3(50, 30, 0))));
    auto* light = sun->addComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.1f;
    light->castShadows = true;
    engine::Object* settings = place(scene, nullptr, "Render Settings");
    auto* rs = settings->addComponent<engine::RenderSettings>();
    rs->skybox = sink.material("materials/world/sky.material.json", glm::vec4(1), engine::ShaderKind::Skybox);
    rs->sun = light;
    rs->fog = true;
    rs->fogStart = 600;
    rs->fogEnd = 2600;
    engine::Object* camera = place(scene, nullptr, "Main Camera", cameraAt + glm::vec3(-6, 5, -14),
                                   glm::quat(glm::radians(glm::vec3(8, 18, 0))), "MainCamera");
    auto* cam = camera->addComponent<engine::Camera>();
    cam->farClip = 3000;
    camera->addComponent<engine::AudioListener>();
}

DrivingSceneResult buildDrivingScene(engine::Scene& scene, const LineGeometry& geometry, AssetSink& sink,
                                     const std::string& assetPrefix, const DrivingSceneOptions& options) {
    const LineDef& line = geometry.line();
    engine::Object* top = options.parent;
    DrivingSceneResult result;
    result.line = buildLine(scene, geometry, top);
    ObjectRefs named = buildScenery(scene, geometry, sink, assetPrefix, top);

    engine::Object* sets = place(scene, top, "Journey Scenery Sets");
    std::vector<engine::Object*> groups;
    for (const char* name : kGroupNames) {
        groups.push_back(place(scene, sets, name));
        groups.back()->setActive(false);  // the journey's own set is switched on at level start
    }
    engine::Object* common = place(scene, top, "Line Items");
    Json folders = Json::array();
    for (size_t g = 0; g < groups.size(); ++g) folders.push_back(Json::object());
    buildItems(scene, geometry, result.line, sink, assetPrefix, groups, common, named, folders);
    buildSwitches(scene, geometry, result.line, groups, folders);
    buildSidingBlocks(scene, geometry, sink, assetPrefix, common);
    buildStationPeople(scene, geometry, sink, assetPrefix, common, groups);

    engine::Object* journeys = place(scene, top, "Journeys");
    Json list = Json::array();
    for (const JourneyDef& j : line.journeys)
        list.push_back(buildJourney(scene, geometry, result.line, j, journeys, sink, assetPrefix));
    Json groupList = Json::array();
    for (size_t g = 0; g < groups.size(); ++g) groupList.push_back({{"object", kGroupNames[g]}, {"folders", folders[g]}});
    result.journeys = {{"scene", scene.name()}, {"groups", groupList}, {"journeys", list}};

    if (options.sceneObjects) {
        buildControllers(scene, list, groupList);
        glm::vec3 firstStart = line.journeys.empty() ? glm::vec3(line.start) : glm::vec3(line.journeys.front().start);
        buildLights(scene, sink, firstStart);
    }
    return result;
}

}  // namespace railcab::world
