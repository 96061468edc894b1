/*
 * Assembles the menu's scene in one pass and reads the addresses its information panel opens. The
 * two backdrops come first, then the lights and the camera; pointers to them are gathered in a
 * MenuHosts with the garage models, sounds and links. buildMenuUi works from that struct, so what
 * it points at has to exist by then, and the adverts come last because they attach to objects of
 * the finished UI. Looks of the fleet without a bundle become models on the turntable, while the
 * others are passed on as names only.
 */
#include "tools/scenegen/MenuScenes.h"

#include <fstream>

#include "engine/platform/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/menu/TurntableSpin.h"
#include "game/data/LoadingScreenData.h"
#include "tools/scenegen/AdvertPieces.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/LineBuilder.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/Scenery.h"
#include "tools/scenegen/RouteTypes.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {
namespace {

// The camera poses of the two views, u and degrees.
const MenuUIManager::View kStationView{{-8, 4, -60}, {4, 12, 0}, 50, 1500};
// The garage camera looks past the turntable, so the model stands left of the details card.
const MenuUIManager::View kGarageView{kGarageAt + glm::vec3(20, 11, -40), {13.3f, -19.3f, 0}, 45, 400};

// The parts are placed relative to the root, and kGarageView uses the same kGarageAt, so shed,
// turntable and camera view move together. The -Z side has no wall: the camera stands at z -40 and
// looks in past the side walls, which end at -30.
engine::Object* garage(engine::Scene& scene, AssetSink& sink) {
    engine::Object* root = place(scene, nullptr, "Garage", kGarageAt);
    MeshBuilder shed;
    // A box stands on its bottom face, so a height of 0.2 from y -0.2 brings the floor's top to
    // exactly 0, level with the feet of the walls.
    shed.box({{0, -0.2f, 0}}, {60, 0.2f, 60}, palette::kConcrete);
    shed.box({{0, 0, 30}}, {60, 14, 0.6f}, palette::kBrick);
    for (float side : {-1.f, 1.f}) shed.box({{side * 30, 0, 0}}, {0.6f, 14, 60}, palette::kBrick);
    shed.roof({{0, 14, 0}}, 62, 62, 6, palette::kRoofGrey);
    // Five panels, at x -24 to 24. The back wall's inner face is at z 29.7 (30 less half of 0.6)
    // and each panel spans 29.5 to 29.7, so it lies against the wall without sinking in.
    for (float x = -24; x <= 24; x += 12) shed.box({{x, 10, 29.6f}}, {6, 2.5f, 0.2f}, palette::kSignalYellow);
    engine::Object* building = place(scene, root, "Garage Shed");
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    addMesh(*building, sink.mesh("world/menu/garage.glb", shed.finish()), material);
    // The turntable the garage spins with the chosen locomotive or coach on it.
    MeshBuilder table;
    table.cylinder({}, 13, 13, 0.5f, 40, palette::kSteel);
    for (float x : {-0.75f, 0.75f}) table.box({{x, 0.5f, 0}}, {0.15f, 0.2f, 25}, palette::kDark);
    // buildMenuScene looks this object up by the name "Roller", so a rename has to be made in both
    // places.
    engine::Object* roller = place(scene, root, "Roller", {0, 0, 0});
    addMesh(*roller, sink.mesh("world/menu/roller.glb", table.finish()), material);
    roller->addComponent<TurntableSpin>();
    return root;
}

// The built-in models of one kind on the turntable, under a parent of their own; the garage shows one at a time.
std::vector<GarageModel> previews(engine::Scene& scene, engine::Object* roller, const std::vector<TrainLook>& looks,
                                  bool locomotives, AssetSink& sink) {
    // The 0.5 is the height of the turntable's cylinder, so the models' origins sit on its top
    // face; change the two together.
    engine::Object* parent = place(scene, roller, locomotives ? "Locomotive Models" : "Coach Models", {0, 0.5f, 0});
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    std::vector<GarageModel> out;
    for (const TrainLook& look : looks) {
        // A look with a bundle gets no model here; downloadableNames lists it instead, so each
        // look ends up in exactly one of the two lists.
        if (!look.bundle.empty()) continue;
        const std::string name = templateName(locomotives ? "locomotive" : "coach-set", look);
        engine::Object* model = place(scene, parent, look.name);
        addMesh(*model, sink.mesh("world/menu/" + name + ".glb", locomotives ? locomotiveBody(look) : coachBody(look)),
                material);
        // A coach look of kind "passenger" with 8 coaches reads "passenger, 8 coaches"; a
        // locomotive shows its kind alone.
        out.push_back({model, look.name, look.kind + (locomotives ? "" : ", " + std::to_string(look.coaches) + " coaches")});
    }
    return out;
}

std::vector<std::string> downloadableNames(const std::vector<TrainLook>& looks) {
    std::vector<std::string> names;
    for (const TrainLook& look : looks)
        if (!look.bundle.empty()) names.push_back(look.name);
    return names;
}

// A train standing at the backdrop's platform: body meshes only, it never moves.
void parkedTrain(engine::Scene& scene, engine::Object* parent, const LineGeometry& g, AssetSink& sink) {
    const LineDef& line = g.line();
    // The backdrop line needs at least one station with a platform on an existing track, as
    // nothing here checks for it.
    const StationDef& st = line.stations.front();
    const TrackDef& track = *line.track(st.platforms.front().track);
    // This local does not hide the namespace: lookup of a name before :: ignores variables, so
    // engine::Object below still resolves.
    TrainLook engine;
    engine.kind = "electric";
    engine.body = {0.25f, 0.44f, 0.71f, 1};
    engine.stripe = {0.79f, 0.8f, 0.82f, 1};
    engine.roof = {0.54f, 0.56f, 0.59f, 1};
    TrainLook coaches;
    coaches.kind = "passenger";
    coaches.body = {0.66f, 0.2f, 0.17f, 1};
    coaches.stripe = {0.94f, 0.89f, 0.75f, 1};
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    auto locoMesh = sink.mesh("world/menu/parked locomotive.glb", locomotiveBody(engine));
    auto coachMesh = sink.mesh("world/menu/parked coach.glb", coachBody(coaches));
    engine::Object* train = place(scene, parent, "Parked Train");
    // Chainage of the next car's front end, working backwards. With st.to at 500 the locomotive's
    // nose is at 480, its centre half its length behind, and the first coach starts a full length
    // plus the coupling gap behind 480.
    double front = st.to - 20;
    for (int i = 0; i < 6; ++i) {
        float len = i == 0 ? kLocomotiveLength : kCoachLength;
        TrackPose p = g.trackPose(track, front - len / 2);
        engine::Object* car = place(scene, train, i == 0 ? "Parked Locomotive" : "Parked Coach " + std::to_string(i),
                                    glm::vec3(p.position), glm::quat(p.rotation));
        addMesh(*car, i == 0 ? locoMesh : coachMesh, material);
        front -= len + kCouplingGap;
    }
}

}  // namespace

MenuLinks loadMenuLinks(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw SourceError(file.string(), 0, "cannot be read");
    // With exceptions turned off, a syntax error gives a discarded value, which is then reported
    // as a SourceError naming the file.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw SourceError(file.string(), 0, "is not a JSON object");
    auto page = [&](const char* key) {
        // A missing key counts as an empty address, which is accepted; only non-empty text has to
        // be a web address.
        std::string url = doc.value(key, "");
        if (!url.empty() && !engine::Device::isWebAddress(url))
            throw SourceError(file.string(), 0, std::string(key) + " must be an http or https address");
        return url;
    };
    // The order must match the fields of MenuLinks: all four are strings, so a swap would still
    // compile.
    return {page("moreApps"), page("privacyPolicy"), page("otherGame"), page("socialPage")};
}

void buildMenuScene(engine::Scene& scene, const LineGeometry& backdrop, const Fleet& fleet, const SoundClips& sounds,
                    const MenuLinks& links, AssetSink& sink) {
    engine::Object* station = place(scene, nullptr, "Station Backdrop");
    buildLine(scene, backdrop, station);
    buildScenery(scene, backdrop, sink, "world/menu", station);
    parkedTrain(scene, station, backdrop, sink);
    engine::Object* shed = garage(scene, sink);
    engine::Object* roller = shed->findChild("Roller");
    buildLights(scene, sink, {0, 0, 0});
    engine::Object* camera = place(scene, nullptr, "Menu Camera", kStationView.position,
                                   glm::quat(glm::radians(kStationView.euler)));
    camera->setTag("MainCamera");
    // The far clip of 1500 ends well short of the garage at x 3000, which keeps the shed out of
    // the station view.
    camera->addComponent<engine::Camera>()->farClip = kStationView.farClip;
    // The first scene of a run carries the loading-screen data, which lives on for the whole run.
    place(scene, nullptr, "Loading Screen Data")->addComponent<LoadingScreenData>();

    MenuHosts hosts;
    hosts.camera = camera;
    hosts.station = station;
    hosts.garage = shed;
    hosts.roller = roller;
    hosts.mainView = kStationView;
    hosts.garageView = kGarageView;
    hosts.music = sounds.clip("menu-music");
    hosts.tap = sounds.clip("button-tap");
    hosts.links = links;
    hosts.locomotives = previews(scene, roller, fleet.locomotives, true, sink);
    hosts.coachSets = previews(scene, roller, fleet.coachSets, false, sink);
    hosts.downloadableLocomotives = downloadableNames(fleet.locomotives);
    hosts.downloadableCoachSets = downloadableNames(fleet.coachSets);
    std::map<std::string, std::string> files;
    // Fills files with the sprite texts, which reach the sink only through the loop below.
    MenuUi ui = buildMenuUi(scene, hosts, files);
    for (auto& [path, text] : files) sink.text(path, text);
    addMenuAdverts(scene, ui.canvas, ui.manager->menuprofileName->object().parent(),
                   ui.manager->menuPanel->findChild("Coins"));
}

}  // namespace railcab::world
