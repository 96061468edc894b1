#include "tools/scenegen/TrainSounds.h"

#include "engine/audio/AudioSource.h"
#include "game/presentation/CrossingSoundPlay.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackCartSound.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {
namespace {

using Oxbrin::Track::CartSoundClipInfo;
using Oxbrin::Track::TrackCart;
using Oxbrin::Track::TrackCartSound;

constexpr float kCartTopSpeed = 70;  // u/s: the top of the carts' volume curves, above every journey's speed

// Sources on a train: heard mostly where they are, but never lost from the chase and cab cameras.
void trainSource(engine::AudioSource& s, float volume, float minDistance, float maxDistance) {
    s.playOnAwake = false;
    s.loop = true;
    s.volume = volume;
    s.spatialBlend = 0.7f;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
}

// The rolling sound of one car. Its own audio source is the template of the sources the sound plays on; on a
// locomotive that is the running sound's source, whose 3D settings suit the wheels as well.
void cartSound(engine::Object& car, const SoundClips& sounds) {
    auto* primary = car.getComponent<engine::AudioSource>();
    if (!primary) {
        primary = car.addComponent<engine::AudioSource>();
        trainSource(*primary, 0.45f, 10, 250);
    }
    auto* sound = car.addComponent<TrackCartSound>();
    sound->maxSpeed = kCartTopSpeed;
    CartSoundClipInfo roll;
    roll.clip = sounds.clip("cart-roll");
    roll.referenceSpeedPercent = 0.5f;  // the clip was made at 35 u/s
    roll.speedScale = 1;
    // Rising quickly off the mark, then slowly to the top speed.
    roll.volumeVsSpeed = engine::AnimationCurve({{0, 0, 0, 6}, {0.15f, 0.45f, 1.2f, 1.2f}, {0.6f, 0.75f, 0.4f, 0.4f}, {1, 0.85f, 0, 0}});
    sound->clips.push_back(roll);
}

bool isLeadCar(const engine::Object& o) {
    if (!o.getComponent<TrackCart>() || !(o.compareTag("ai_train") || o.compareTag("general_ai_train"))) return false;
    if (!o.parent()) return true;
    for (engine::Object* sibling : o.parent()->children())
        if (sibling->getComponent<TrackCart>()) return sibling == &o;
    return false;
}

void passBySound(engine::Scene& scene, engine::Object& lead, const SoundClips& sounds) {
    auto* pass = lead.addComponent<CrossingSoundPlay>();
    const char* stages[] = {"passby-far", "passby-near", "passby-passing", "passby-clatter"};
    const char* names[] = {"Pass-By Far", "Pass-By Near", "Pass-By Passing", "Pass-By Clatter"};
    engine::Ref<engine::AudioSource>* fields[] = {&pass->_sound1_1, &pass->_sound1_2, &pass->_sound1_3, &pass->_sound1_4};
    for (int i = 0; i < 4; ++i) {
        auto* s = place(scene, &lead, names[i], {0, 2.5f, 0})->addComponent<engine::AudioSource>();
        s->clip = sounds.clip(stages[i]);
        s->playOnAwake = false;
        s->spatialBlend = 0.8f;
        s->minDistance = 40;
        s->maxDistance = 900;
        *fields[i] = s;
    }
}

void collectLeadCars(engine::Object& o, std::vector<engine::Object*>& out) {
    if (isLeadCar(o)) out.push_back(&o);
    for (engine::Object* c : o.children()) collectLeadCars(*c, out);
}

}  // namespace

void addTrainSounds(engine::Object& root, const std::string& kind, const SoundClips& sounds) {
    if (root.compareTag("player_engine")) {
        if (auto* running = root.getComponent<engine::AudioSource>()) trainSource(*running, 0.4f, 12, 400);
        if (engine::Object* engineSound = root.findChild("Engine Sound"))
            if (auto* idle = engineSound->getComponent<engine::AudioSource>()) {
                trainSource(*idle, 0.3f, 10, 300);
                idle->clip = sounds.clip(kind == "electric" ? "idle-electric" : "idle-diesel");
            }
        cartSound(root, sounds);
        return;
    }
    // A coach set: its coaches (child 0 only marks where the locomotive goes, and is replaced by it).
    for (engine::Object* coach : root.children())
        if (coach != root.child(0) && coach->getComponent<TrackCart>()) cartSound(*coach, sounds);
}

void addPassBySounds(engine::Scene& scene, engine::Object* root, const SoundClips& sounds) {
    std::vector<engine::Object*> leads;
    if (root) collectLeadCars(*root, leads);
    else
        for (engine::Object* r : scene.roots()) collectLeadCars(*r, leads);
    for (engine::Object* lead : leads) passBySound(scene, *lead, sounds);
}

}  // namespace railcab::world
