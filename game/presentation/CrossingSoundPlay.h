#pragma once
// CrossingSoundPlay — on another train (an object with a rigid body): the sound of that train coming near the
// player's locomotive and passing it, in four stages by distance, each played once a level: the far approach
// within 445 u, the near approach within 145 u, the passing within 14 u with the clatter of its wheels 1 s
// later, which fades once the trains are 300 u apart again. A train standing still is silent. On reverse
// journeys the sound plays only when `playOrNot` is "yes".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class CrossingSoundPlay : public engine::Behaviour {
public:
    static constexpr float kFarDistance = 445;      // u
    static constexpr float kNearDistance = 145;     // u
    static constexpr float kPassingDistance = 14;   // u
    static constexpr float kClatterFadeFrom = 300;  // u
    static constexpr float kClatterFade = 0.05f;    // volume per frame
    static constexpr float kClatterDelay = 1;       // s after the passing sound

    // --- scene ---
    engine::Ref<engine::AudioSource> _sound1_1;  // far approach
    engine::Ref<engine::AudioSource> _sound1_2;  // near approach
    engine::Ref<engine::AudioSource> _sound1_3;  // passing
    engine::Ref<engine::AudioSource> _sound1_4;  // passing clatter
    std::string playOrNot;                       // "yes": also on reverse journeys

    // --- state ---
    engine::Ref<engine::Object> _playerTrainEngine;  // tagged "player_engine", found at start-up
    engine::Vec3 _playerVec{0}, _aiVec{0};           // local positions at start-up
    float _dist = 0;                                 // u, between this train and the player's locomotive
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0;              // stage flags, never cleared (i4 unused)

    void PlayPassingClatter();  // timed call, kClatterDelay after the passing sound

    void start() override;
    void lateUpdate() override;

private:
    bool active() const;
};
