#pragma once
// The executable's advert network: the house adverts, set up from the shipped settings file
// settings/adverts.json (fill rates, countdowns, the promotional pictures and the rewarded clip) and the
// pictures the build rendered (promo/promo.json, when present).
#include <memory>

namespace engine {
class AssetDatabase;
class HouseAdNetwork;
}  // namespace engine

// A network to add to the runtime as a service and install with AdService::install(). A settings file that
// is missing or malformed is reported in one warning and the defaults are used; no promotional pictures
// leave the adverts with their text only.
// With `closeByItself` (headless runs) full-screen adverts close as soon as they may.
std::unique_ptr<engine::HouseAdNetwork> makeHouseAdverts(engine::AssetDatabase& assets, bool closeByItself);
