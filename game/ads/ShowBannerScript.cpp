/*
 * Initialises the advert SDK unless "Noads" is 1 and, once it reports success, runs a routine that
 * retries until it can show the banner. Control passes from awake through the SDK's callback to
 * onInitialised and on to showBanner; banner events are only logged.
 */
#include "game/ads/ShowBannerScript.h"

#include "engine/core/Log.h"
#include "game/data/PrefKeys.h"

void ShowBannerScript::awake() {
    if (Pref::get(Keys::Noads) == 1) return;
    engine::AdService& ads = engine::AdService::current();
    engine::Ref<ShowBannerScript> self = this;
    // The SDK may answer after this object is gone (a scene load): then nobody starts the banner's routine.
    ads.initialize([self](bool success, const std::string& error) {
        if (ShowBannerScript* live = self.get()) live->onInitialised(success, error);
    });
    ads.setBannerCallback(&ShowBannerScript::onBannerEvent);
}

void ShowBannerScript::onInitialised(bool success, const std::string& error) {
    engine::Log::info(std::string("adverts initialised: ") + (success ? "true" : "false") +
                      (error.empty() ? "" : ", " + error));
    // After a failure no routine starts, and this instance does not ask for initialisation again.
    if (success) startRoutine(showBanner());
}

engine::Routine ShowBannerScript::showBanner() {
    for (;;) {
        // Waits before the first try too, not only between tries.
        co_await engine::seconds(kRetrySeconds);
        // Read again at each try, because the flag may change during the wait.
        if (Pref::get(Keys::Noads) == 1) co_return;
        engine::AdService& ads = engine::AdService::current();
        if (ads.isBannerLoaded()) {
            ads.showBanner(engine::BannerAlign::Bottom);
            co_return;
        }
        engine::Log::info("adverts: no banner cached yet; trying again");
    }
}

void ShowBannerScript::onBannerEvent(engine::AdEvent kind, const std::string& error) {
    engine::Log::info("banner event " + std::to_string(int(kind)) + (error.empty() ? "" : ": " + error));
}
