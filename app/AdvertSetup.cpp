/*
 * Builds the house advert network by reading two JSON files in turn over one settings object, then
 * applying the caller's flag and handing the settings on.
 */
#include "app/AdvertSetup.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/HouseAdNetwork.h"

namespace {

constexpr const char* kSettingsFile = "settings/adverts.json";
constexpr const char* kPromoFile = "promo/promo.json";  // written by railcab-promogen

// Reads `file` over `settings`; a file that is there but unusable is logged and left out.
void readOver(engine::AssetDatabase& assets, const char* file, bool required, engine::HouseAdSettings& settings) {
    std::string text, error;
    if (!assets.readFile(file, text, error)) {
        // Only a missing required file earns a warning; without the promo file the run goes on
        // silently.
        if (required) engine::Log::warning(std::string("adverts: no ") + file + " (" + error + "); using the defaults");
        return;
    }
    if (!engine::HouseAdSettings::parse(text, settings, error))
        engine::Log::warning(std::string("adverts: ") + file + ": " + error + "; left out");
}

}  // namespace

std::unique_ptr<engine::HouseAdNetwork> makeHouseAdverts(engine::AssetDatabase& assets, bool closeByItself) {
    engine::HouseAdSettings settings;
    readOver(assets, kSettingsFile, true, settings);
    // Read second, so what it sets lands on top of the settings file; closeByItself follows both,
    // so neither file can decide it.
    readOver(assets, kPromoFile, false, settings);
    settings.closeByItself = closeByItself;
    return std::make_unique<engine::HouseAdNetwork>(std::move(settings), &assets);
}
