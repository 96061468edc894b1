#pragma once
// ShowBannerScript — initialises the advert SDK when it wakes and keeps the banner up at the bottom of the
// screen: two seconds after a successful initialisation it shows the banner if one is loaded, and otherwise
// asks again every two seconds until one shows. Nothing at all while "Noads" is 1.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/platform/ads/AdService.h"

class ShowBannerScript : public engine::Behaviour {
public:
    static constexpr float kRetrySeconds = 2;  // s between the banner's tries

    void awake() override;

    void onInitialised(bool success, const std::string& error);
    static void onBannerEvent(engine::AdEvent kind, const std::string& error);

private:
    engine::Routine showBanner();
};
