/*
 * Runs the hints as a chain in which each handler hides the hint before it and shows the next;
 * show() skips a hint the scene left unset.
 */
#include "game/level/TutorialScript.h"

#include "game/data/PrefKeys.h"
#include "game/menu/MenuKeys.h"

namespace {

void show(const engine::Ref<engine::Object>& hint, bool on) {
    if (hint) hint->setActive(on);
}

}  // namespace

void TutorialScript::awake() { MenuKeys::install(); }

void TutorialScript::start() {
    // All hints go off first, so none shows during the three seconds before the first.
    for (auto* hint : {&paddleUp, &breakPaddle, &Starin, &Horn}) show(*hint, false);
    if (Pref::get(Keys::Tutorial_123) == kDue) invoke("paddleUpT", kFirstHintDelay);
    else object().setActive(false);
}

void TutorialScript::paddleUpT() { show(paddleUp, true); }

void TutorialScript::brackPadelT() {
    show(paddleUp, false);
    show(breakPaddle, true);
}

void TutorialScript::StrainT() {
    show(breakPaddle, false);
    show(Starin, true);
}

void TutorialScript::HornT() {
    show(Starin, false);
    show(Horn, true);
}

void TutorialScript::FinishTutorial() {
    show(Horn, false);
    object().setActive(false);
    Pref::set(Keys::Tutorial_123, kFinished);
}
