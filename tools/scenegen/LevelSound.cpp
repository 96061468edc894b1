#include "tools/scenegen/LevelSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/presentation/SoundManager.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/SceneKit.h"
#include "tools/scenegen/TrainSounds.h"

namespace railcab::world {
namespace {

struct SourceSettings {
    float volume = 1;
    bool loop = false;
    float spatialBlend = 0;  // the player's own train and the level's signals: heard the same from any camera
    float minDistance = 1, maxDistance = 500;
};

engine::AudioSource* source(engine::Scene& scene, engine::Object* parent, const std::string& name,
                            std::shared_ptr<engine::AudioClip> clip, const SourceSettings& settings) {
    auto* s = place(scene, parent, name)->addComponent<engine::AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = false;
    s->volume = settings.volume;
    s->loop = settings.loop;
    s->spatialBlend = settings.spatialBlend;
    s->minDistance = settings.minDistance;
    s->maxDistance = settings.maxDistance;
    return s;
}

}  // namespace

void addHornButton(engine::Scene& scene, engine::Object* hud, engine::Object* manager) {
    // Right edge, above the cab panel (which ends 354 up) and the pantograph lamp (386 to 450), in line with it.
    engine::Button* horn = hud::roundButton(scene, "Horn", hud, {1, 0}, {-22, 488}, 100, engine::Icon::Horn, "Horn");
    horn->object().getComponent<engine::Image>()->color = {0.93f, 0.6f, 0.16f, 1};  // amber: a warning
    horn->onPointerDown.push_back({manager, "SoundManager", "HornPressedON", {}});
    horn->onPointerUp.push_back({manager, "SoundManager", "HornPressedOFF", {}});
    hud::label(scene, "Horn Label", hud, {1, 0}, {-22, 460}, {100, 24}, "HORN", 16, hud::kSoft);
}

engine::Object* addLevelSound(engine::Scene& scene, engine::Object* parent, const SoundClips& sounds,
                              const std::string& line, const std::vector<int>& dieselSlots) {
    // The level's controllers may have made the object already, for the behaviours that call it.
    engine::Object* root = findOrPlace(scene, parent, "Sound Manager All Sources");
    root->setActive(false);  // filled in before it wakes
    auto* m = root->getComponent<SoundManager>();
    if (!m) m = root->addComponent<SoundManager>();
    m->_allSpeedSourceClip = sounds.series("running-electric-", 5);
    m->_DiseleAudioClips = sounds.series("running-diesel-", 5);
    m->_dieselSlots = dieselSlots;
    m->_allHornAudioClip = sounds.series("horn-", 3);
    m->_allStationAudioClip = sounds.generalAnnouncements();
    m->_stationNameClips = sounds.stationAnnouncements(line);
    // The downloadable locomotives (slots 7 and 8) keep the horn source's own clip: both are diesels.
    m->_hornSound = source(scene, root, "Horn", sounds.clip("horn-1"), {});
    m->_crossingSound = source(scene, root, "Crossing Bell", sounds.clip("crossing-bell"), {.volume = 0.55f});
    m->_crashSound = source(scene, root, "Crash", sounds.clip("crash"), {});
    m->_levelCompleteSound = source(scene, root, "Level Complete", sounds.clip("level-complete"), {.volume = 0.8f});
    // Heard from the station's platform: faint from the approach 600 u out, full on the platform.
    m->_stationAnnoSound = source(scene, root, "Station Announcement",
                                  m->_allStationAudioClip.empty() ? nullptr : m->_allStationAudioClip.front(),
                                  {.spatialBlend = 0.6f, .minDistance = 60, .maxDistance = 1500});
    m->_breakSound = source(scene, root, "Brake", nullptr, {});
    m->_breakScratch = source(scene, root, "Brake Squeal", sounds.clip("brake-squeal"), {.loop = true});
    root->setActive(true);
    return root;
}

void addLineSound(engine::Scene& scene, const LineSounds& sounds, engine::Object* hud) {
    engine::Object* controllers = findOrPlace(scene, nullptr, "Level Controllers");
    engine::Object* manager = addLevelSound(scene, controllers, sounds.clips, sounds.line, sounds.dieselSlots);
    if (hud) addHornButton(scene, hud, manager);
    addPassBySounds(scene, nullptr, sounds.clips);
}

}  // namespace railcab::world
