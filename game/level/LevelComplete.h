#pragma once
// LevelComplete — the destination station's volume. The level completes when the locomotive has stayed below
// 0.2 u/s inside it for 3 s without a break: the level-complete sound plays, the locomotive is frozen and the
// level controller shows the completion panel, once. A failed level is never completed here.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameController;
class SoundManager;

class LevelComplete : public engine::Behaviour {
public:
    engine::Ref<GameController> _gameController;  // found as "GameController"
    engine::Ref<engine::Object> Temp;             // the locomotive that came to rest
    int repeat = 0;                               // 1 once the completion has been handled
    engine::Ref<SoundManager> _soundManager;      // found as "Sound Manager All Sources"

    // The level's outcome: set when the 3 s rest has elapsed; cleared at every start-up of a destination volume.
    static inline bool _levelCompleted = false;

    static constexpr float kRestSpeed = 0.2f;  // u/s: below it the locomotive counts as at rest
    static constexpr float kRestTime = 3;      // s of unbroken rest that complete the level

    void start() override;
    void onTriggerStay(engine::Collider& other) override;
    // Leaving the volume ends the count: the rest is taken inside it.
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Routine restThenComplete();
    void complete();

    engine::RoutineHandle rest_;  // the 3 s count of the present rest
};
