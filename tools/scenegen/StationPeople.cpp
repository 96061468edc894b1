#include "tools/scenegen/StationPeople.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Animator.h"
#include "engine/render/RenderAssets.h"
#include "game/presentation/AIWayPoints.h"
#include "game/presentation/BezierMover.h"
#include "game/presentation/PeopleAnimStart.h"
#include "game/presentation/PeopleAnimStop.h"
#include "game/presentation/PeopleAnimationController.h"
#include "tools/scenegen/AcrossLine.h"
#include "tools/scenegen/JourneyPlan.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/Scenery.h"

namespace railcab::world {
namespace {

constexpr const char* kAnimatorPath = "animators/people.animator.json";
constexpr int kLooks = 6;

// The same sources always give the same people.
double hash01(double a, double b) {
    double v = std::sin(a * 91.3458 + b * 47.2191) * 24634.6345;
    return v - std::floor(v);
}

// The poses of PeopleAnimationController's parameters: "boy" 1 looks around, "girl" 2 waves and 3 sways,
// "walk" walks, "sit" 1 crouches; everything else stands and breathes.
std::string peopleAnimator() {
    auto key = [](float t, std::initializer_list<float> v) { return Json::array({t, std::vector<float>(v)}); };
    // Lists as vectors: a braced list of one JSON value is that value to one compiler and a list of it to
    // another (gcc and clang differ), and the animator needs lists.
    auto track = [](const char* path, const char* property, std::vector<Json> keys) {
        return Json{{"path", path}, {"property", property}, {"keys", std::move(keys)}};
    };
    auto state = [](const char* name, float length, std::vector<Json> tracks) {
        return Json{{"name", name}, {"length", length}, {"loop", true}, {"tracks", std::move(tracks)}};
    };
    auto when = [](const char* to, const char* parameter, const char* mode, float value) {
        Json condition = {{"parameter", parameter}, {"mode", mode}};
        if (std::string(mode) == "equals") condition["value"] = value;
        return Json{{"from", "any"}, {"to", to}, {"conditions", Json::array({condition})}};
    };
    Json states = Json::array({
        state("Idle", 3, {track("Figure", "localPosition", {key(0, {0, 0, 0}), key(1.5f, {0, 0.015f, 0}), key(3, {0, 0, 0})})}),
        state("LookAround", 6,
              {track("Figure", "localEulerAngles",
                     {key(0, {0, 0, 0}), key(2, {0, -30, 0}), key(4, {0, 30, 0}), key(6, {0, 0, 0})})}),
        state("Wave", 0.8f, {track("Arm", "localEulerAngles", {key(0, {0, 0, 150}), key(0.4f, {0, 0, 115}), key(0.8f, {0, 0, 150})})}),
        state("Sway", 3, {track("Figure", "localEulerAngles", {key(0, {0, 0, -3}), key(1.5f, {0, 0, 3}), key(3, {0, 0, -3})})}),
        state("Walk", 0.8f,
              {track("Figure", "localPosition",
                     {key(0, {0, 0, 0}), key(0.2f, {0, 0.05f, 0}), key(0.4f, {0, 0, 0}), key(0.6f, {0, 0.05f, 0}), key(0.8f, {0, 0, 0})}),
               track("Arm", "localEulerAngles", {key(0, {-25, 0, 0}), key(0.4f, {25, 0, 0}), key(0.8f, {-25, 0, 0})})}),
        state("Crouch", 1, {track("Figure", "localPosition", {key(0, {0, -0.35f, 0})})}),
    });
    Json doc = {{"parameters", Json::array({{{"name", "boy"}, {"type", "int"}},
                                            {{"name", "girl"}, {"type", "int"}},
                                            {{"name", "sit"}, {"type", "int"}},
                                            {{"name", "walk"}, {"type", "bool"}}})},
                {"defaultState", "Idle"},
                {"states", states},
                {"transitions", Json::array({when("LookAround", "boy", "equals", 1), when("Wave", "girl", "equals", 2),
                                             when("Sway", "girl", "equals", 3), when("Walk", "walk", "if", 0),
                                             when("Crouch", "sit", "equals", 1)})}};
    return doc.dump(2) + "\n";
}

// What every character shares: its animator and the meshes of each look (a figure, and the right arm that
// waves and swings on its own).
struct Cast {
    std::shared_ptr<engine::AnimatorController> animator;
    std::shared_ptr<engine::Material> material;
    std::vector<std::shared_ptr<engine::Mesh>> figures, arms;
};

Cast cast(AssetSink& sink, const std::string& prefix) {
    Cast c;
    const std::string text = peopleAnimator();
    sink.text(kAnimatorPath, text);
    std::string error;
    c.animator = engine::loadAnimatorControllerText(text, kAnimatorPath, error);
    if (!c.animator) throw std::runtime_error("the people's animator: " + error);
    c.material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    static const glm::vec4 shirts[kLooks] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.35f, 0.75f, 1}, {0.95f, 0.8f, 0.25f, 1},
                                             {0.25f, 0.6f, 0.35f, 1},  {0.55f, 0.3f, 0.65f, 1}, {0.92f, 0.92f, 0.9f, 1}};
    static const glm::vec4 trousers[3] = {{0.15f, 0.2f, 0.35f, 1}, {0.35f, 0.35f, 0.38f, 1}, {0.4f, 0.28f, 0.18f, 1}};
    static const glm::vec4 skins[3] = {{0.93f, 0.78f, 0.65f, 1}, {0.76f, 0.55f, 0.4f, 1}, {0.45f, 0.3f, 0.22f, 1}};
    for (int k = 0; k < kLooks; ++k) {
        const glm::vec4 &shirt = shirts[k], &legs = trousers[k % 3], &skin = skins[(k * 2) % 3];
        MeshBuilder m;
        for (float x : {-0.1f, 0.1f}) m.box({{x, 0, 0}}, {0.16f, 0.85f, 0.2f}, legs);
        m.box({{0, 0.85f, 0}}, {0.46f, 0.62f, 0.26f}, shirt);
        m.box({{-0.3f, 0.87f, 0}}, {0.12f, 0.6f, 0.14f}, shirt);  // the left arm
        m.box({{0, 1.5f, 0}}, {0.24f, 0.26f, 0.24f}, skin);
        m.box({{0, 1.74f, -0.02f}}, {0.26f, 0.07f, 0.26f}, k % 2 ? palette::kDark : palette::kWood);  // hair
        c.figures.push_back(sink.mesh(prefix + "/people/figure " + std::to_string(k) + ".glb", m.finish()));
        MeshBuilder a;
        a.box({{0, -0.6f, 0}}, {0.12f, 0.6f, 0.14f}, shirt);
        c.arms.push_back(sink.mesh(prefix + "/people/arm " + std::to_string(k) + ".glb", a.finish()));
    }
    return c;
}

// A character at `at` facing `facing`, of look `look` and kind `kind` (PeopleAnimationController::State).
engine::Object* person(engine::Scene& scene, engine::Object* parent, const std::string& name, const Cast& c,
                       const glm::vec3& at, const glm::quat& facing, int look, int kind) {
    engine::Object* o = place(scene, parent, name, at, facing);
    addMesh(*place(scene, o, "Figure"), c.figures[size_t(look % kLooks)], c.material, false);
    addMesh(*place(scene, o, "Arm", {0.3f, 1.45f, 0}), c.arms[size_t(look % kLooks)], c.material, false);
    auto* animator = o->addComponent<engine::Animator>();
    animator->controller = c.animator;
    o->addComponent<PeopleAnimationController>()->charState = kind;
    return o;
}

glm::vec3 onLine(const LineGeometry& g, double s, double lateral, double y) {
    const TrackPose centre = g.centrePose(s);
    const double h = centre.heading * M_PI / 180;
    glm::dvec3 p = centre.position + glm::dvec3(std::cos(h), 0, -std::sin(h)) * lateral;
    return {float(p.x), float(y), float(p.z)};
}

glm::quat yaw(double degrees) { return glm::angleAxis(float(degrees * M_PI / 180), glm::vec3(0, 1, 0)); }

// The crowd of a station: people along each of its platforms, facing the track, about one every 11 u.
engine::Object* crowd(engine::Scene& scene, engine::Object* parent, const LineGeometry& g, const StationDef& st, const Cast& c) {
    engine::Object* o = place(scene, parent, "Crowd " + st.id);
    int n = 0;
    for (const PlatformDef& p : st.platforms) {
        const TrackDef& t = *g.line().track(p.track);
        const int side = p.side == "right" ? 1 : -1;
        for (double s = st.from + 8; s < st.to - 8; s += 9 + 5 * hash01(s, n)) {
            const double r = hash01(n, s);
            const double lateral = g.offset(t, s) + side * (3.6 + 3.2 * hash01(s, 7.0 * n));
            const double heading = g.centrePose(s).heading + (side > 0 ? -90 : 90) + 70 * (r - 0.5);
            const int kind = n % 9 == 4 ? PeopleAnimationController::kSeated
                                        : (r < 0.5 ? PeopleAnimationController::kBoy : PeopleAnimationController::kGirl);
            ++n;
            person(scene, o, "Crowd " + st.id + " Person " + std::to_string(n), c, onLine(g, s, lateral, g.height(s) + 0.95),
                   yaw(heading), int(r * 97), kind);
        }
    }
    // Hidden until a train comes up to the station (its start volumes hide it at start-up anyway).
    o->setActive(false);
    return o;
}

struct Passage {
    double facing = 1;
    bool startsHere = false;  // a journey of the group starts beyond the start volume, before the station's end
};

// The layout groups whose journeys pass, stop at or start from a station, with their way.
std::map<int, Passage> passages(const LineGeometry& g, const StationDef& st) {
    std::map<int, Passage> found;
    for (const JourneyDef& j : g.line().journeys) {
        const JourneyPlan plan = planJourney(g, j);
        const double a = plan.distanceTo(st.from), b = plan.distanceTo(st.to);
        const double near = std::min(a, b), far = std::max(a, b);
        if (far <= 0 || near >= plan.length() + 1) continue;
        Passage& p = found[j.group];
        p.facing = plan.direction;
        p.startsHere = p.startsHere || near - kCrowdShowDistance <= 0;
    }
    return found;
}

engine::Object* peopleFolder(engine::Scene& scene, engine::Object* group, int index) {
    const std::string name = "G" + std::to_string(index) + " Station People";
    for (engine::Object* child : group->children())
        if (child->name() == name) return child;
    return place(scene, group, name);
}

engine::Object* lineVolume(engine::Scene& scene, engine::Object* parent, const std::string& name, const LineGeometry& g,
                           double s) {
    const AcrossLine at = acrossLine(g, s);
    engine::Object* o = place(scene, parent, name, at.position, at.rotation);
    addTrigger(*o, {at.width(4), 8, 6}, {0, 4, 0});
    return o;
}

// The start and stop volumes of a station's crowd in the scenery set of each group that passes it. The stop
// volume comes after the start volume: at a journey's first station it shows the crowd the start volume hid.
void crowdVolumes(engine::Scene& scene, const LineGeometry& g, const StationDef& st, engine::Object* people,
                  const std::vector<engine::Object*>& groups) {
    for (const auto& [group, way] : passages(g, st)) {
        if (group < 0 || size_t(group) >= groups.size()) continue;
        engine::Object* folder = peopleFolder(scene, groups[size_t(group)], group);
        const std::string name = "Crowd " + st.id + " G" + std::to_string(group);
        const double show = way.facing > 0 ? st.from - kCrowdShowDistance : st.to + kCrowdShowDistance;
        const double hide = way.facing > 0 ? st.to + kCrowdHideDistance : st.from - kCrowdHideDistance;
        lineVolume(scene, folder, name + " Start", g, show)->addComponent<PeopleAnimStart>()->stationPeople = people;
        auto* stop = lineVolume(scene, folder, name + " Stop", g, hide)->addComponent<PeopleAnimStop>();
        stop->stationPeople = people;
        stop->main = way.startsHere;
    }
}

// Walkers round the forecourt of a station's building, on the building's side: a loop of six waypoints walked
// both ways (two containers, the second with `check`), two walkers each way.
void walkers(engine::Scene& scene, engine::Object* parent, const LineGeometry& g, const StationDef& st, const Cast& c) {
    const int side = st.buildingSide == "right" ? 1 : -1;
    const double mid = (st.from + st.to) / 2;
    double edge = 0;
    for (const TrackDef& t : g.line().tracks) edge = side > 0 ? std::max(edge, g.offset(t, mid)) : std::min(edge, g.offset(t, mid));
    // Clear of the platform and the station hall behind it (see the scenery's stations).
    const double inner = edge + side * 28, outer = edge + side * 36;
    const double corners[][2] = {{mid - 45, inner}, {mid, inner - side * 2}, {mid + 45, inner},
                                 {mid + 45, outer}, {mid, outer + side * 2}, {mid - 45, outer}};
    engine::Object* folder = place(scene, parent, "Walkers " + st.id);
    int n = 0;
    for (bool otherWay : {false, true}) {
        engine::Object* loop = place(scene, folder, "Walker Loop " + st.id + (otherWay ? " B" : " A"));
        auto* points = loop->addComponent<AIWayPoints>();
        points->check = otherWay;
        for (const auto& [s, lateral] : corners) {
            glm::vec3 at = onLine(g, s, lateral, groundHeight(g, s, lateral));
            points->waypoints.push_back(place(scene, loop, loop->name() + " Point " + std::to_string(points->waypoints.size() + 1), at));
        }
        for (int w = 0; w < 2; ++w) {
            const float start = float(w * 3 + (otherWay ? 1 : 0));
            const auto& [s, lateral] = corners[size_t(int(start) % 6)];
            ++n;
            engine::Object* walker = person(scene, folder, "Walker " + st.id + " " + std::to_string(n), c,
                                            onLine(g, s, lateral, groundHeight(g, s, lateral)), glm::quat(1, 0, 0, 0), n * 5 + 1,
                                            PeopleAnimationController::kWalking);
            auto* mover = walker->addComponent<BezierMover>();
            mover->waypointscontainer = loop;
            mover->speed = 1.2f + 0.3f * float(hash01(mid, n));
            mover->tangentLengths = 6;
            mover->time = start;
        }
    }
}

}  // namespace

void buildStationPeople(engine::Scene& scene, const LineGeometry& geometry, AssetSink& sink, const std::string& assetPrefix,
                        engine::Object* parent, const std::vector<engine::Object*>& groups) {
    const Cast c = cast(sink, assetPrefix);
    engine::Object* root = place(scene, parent, "Station People");
    for (const StationDef& st : geometry.line().stations) {
        if (st.platforms.empty()) continue;
        crowdVolumes(scene, geometry, st, crowd(scene, root, geometry, st, c), groups);
        if (!st.buildingSide.empty()) walkers(scene, root, geometry, st, c);
    }
}

}  // namespace railcab::world
