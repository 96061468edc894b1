/*
 * Maps quality numbers counted from 1 to renderer levels counted from 0, once for the window's
 * start and again at a frame's end when the stored preference differs from the last one seen.
 */
#include "app/QualityChoice.h"

#include <algorithm>

#include "engine/platform/device/Device.h"
#include "engine/render/RenderService.h"
#include "game/data/PrefKeys.h"

namespace QualityChoice {

// With three levels, 0 gives level 0 and 7 gives level 2.
int levelOf(int choice) { return std::clamp(choice, 1, engine::QualitySettings::kLevels) - 1; }

int startLevel(std::optional<int> commandLine) {
    if (commandLine) return levelOf(*commandLine);
    // 0 (or nothing stored) is no choice: the menu has not been asked yet.
    const int stored = Pref::has(Keys::quality) ? Pref::get(Keys::quality) : 0;
    return stored > 0 ? levelOf(stored) : engine::WindowSettings::kAutomaticQuality;
}

}  // namespace QualityChoice

QualityPreference::QualityPreference() : seen_(Pref::get(Keys::quality)) {}

void QualityPreference::endFrame(engine::Runtime&) {
    const int now = Pref::get(Keys::quality);
    if (now == seen_) return;
    seen_ = now;
    // A value of 0 or less is remembered but leaves the level alone.
    if (now > 0) engine::Device::setQualityLevel(QualityChoice::levelOf(now));
}
