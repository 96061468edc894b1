#include "game/ads/Achievements.h"

namespace {

NotSignedIn standIn;
Achievements* installed = nullptr;

}  // namespace

Achievements& Achievements::current() { return installed ? *installed : standIn; }

void Achievements::install(Achievements* achievements) { installed = achievements; }
