/*
 * Show sets the text and a countdown, and update hides the text when that runs out.
 */
#include "game/presentation/RewardNotice.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void RewardNotice::start() {
    // A notice shown before start runs has time left, so it stays visible.
    if (_left <= 0 && _text) _text->object().setActive(false);
}

void RewardNotice::update() {
    if (_left <= 0) return;
    _left -= engine::Time::deltaTime();
    if (_left <= 0 && _text) _text->object().setActive(false);
}

void RewardNotice::Show(const std::string& message) {
    if (!_text) return;
    _text->setText(message);
    _text->object().setActive(true);
    _left = _showSeconds;
}
