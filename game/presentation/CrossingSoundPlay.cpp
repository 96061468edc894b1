/*
 * Distance alone drives the stages: start() looks up the player's locomotive, and lateUpdate
 * compares positions each frame and starts the source for the range reached. The flags i1 and i2
 * close a stage when a nearer one begins, and i3 closes the passing at once, so the sequence only
 * moves forward. Without a locomotive nothing plays.
 */
#include "game/presentation/CrossingSoundPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/AudioFade.h"

namespace {

bool playing(const engine::Ref<engine::AudioSource>& s) { return s && s->isPlaying(); }

void play(const engine::Ref<engine::AudioSource>& s) {
    if (s && s->isActiveAndEnabled()) s->play();
}

void stop(const engine::Ref<engine::AudioSource>& s) {
    if (s) s->stop();
}

}  // namespace

void CrossingSoundPlay::start() {
    _playerTrainEngine = scene().findWithTag("player_engine");
    if (_playerTrainEngine) _playerVec = _playerTrainEngine->localPosition();
    _aiVec = object().localPosition();
}

// A stored value other than 0 or 1 keeps the train silent.
bool CrossingSoundPlay::active() const {
    const int reverse = Pref::get(Keys::REVERSE_JOURNEY);
    return reverse == 0 || (reverse == 1 && playOrNot == "yes");
}

void CrossingSoundPlay::lateUpdate() {
    if (!active() || !_playerTrainEngine) return;
    _dist = glm::distance(object().position(), _playerTrainEngine->position());
    if (_dist < kFarDistance && !playing(_sound1_1) && !i1) play(_sound1_1);
    // The tests run on in one frame: a first distance of 10 starts far, near and passing in turn,
    // each step stopping the sound before it.
    if (_dist < kNearDistance && !playing(_sound1_2) && !i2) {
        i1 = 1;
        stop(_sound1_1);
        play(_sound1_2);
    }
    if (_dist < kPassingDistance && !playing(_sound1_3) && !i3) {
        i2 = i3 = 1;
        stop(_sound1_2);
        play(_sound1_3);
        invoke("PlayPassingClatter", kClatterDelay);
    }
    if (_dist > kClatterFadeFrom && playing(_sound1_4)) fadeOutStep(*_sound1_4, kClatterFade);
    auto* body = object().getComponent<engine::Rigidbody>();
    // Exact comparison, so the slightest motion counts as moving. It comes last to silence sources
    // started above as well.
    if (body && body->velocity() == engine::Vec3(0))
        for (auto* s : {&_sound1_1, &_sound1_2, &_sound1_3, &_sound1_4}) stop(*s);
}

void CrossingSoundPlay::PlayPassingClatter() {
    i3 = 1;
    play(_sound1_4);
}
