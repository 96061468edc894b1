#pragma once
// ShowInterstitialScript — interstitial requests and the no-adverts flag. Its state is static and lives for
// the run: Noads is read again from the store whenever an instance wakes, adcountnew is never stored.
//
// The level controller and the station stops reach it through Adverts (game/ads/Adverts.h); the scene binds
// buttons to its operations.
#include "engine/core/Behaviour.h"
#include "engine/platform/ads/AdService.h"

class ShowInterstitialScript : public engine::Behaviour {
public:
    static inline int Noads = 0;       // copy of "Noads": 1 (any non-zero value) = no adverts
    static inline int adcountnew = 0;  // scene-change requests since the last rewarded video; starts at 0 each run

    void awake() override;

    // An interstitial now, unless adverts are off. Does not ask whether one is loaded: the SDK reports that.
    static void ShowOnlyInst();
    // The scene-change request: an interstitial, then a rewarded video (or an interstitial when no video is
    // loaded), alternating, counted in adcountnew.
    static void ShowInterstitialButtonClicked();
    // The same as ShowOnlyInst.
    static void LoadInterstitialButtonClicked() { ShowOnlyInst(); }

    static void onInterstitialEvent(engine::AdEvent kind, const std::string& error);

    // Bound operations.
    void showOnlyInst() { ShowOnlyInst(); }
    void showInterstitialButtonClicked() { ShowInterstitialButtonClicked(); }
    void loadInterstitialButtonClicked() { LoadInterstitialButtonClicked(); }
};
