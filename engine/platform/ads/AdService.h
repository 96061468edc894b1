#pragma once
// engine::AdService — the advert SDK as a game sees it, shaped like the mediation SDKs phones use, so that a
// real one can be plugged in behind it: initialise with a callback, a bottom (or other) banner, full-screen
// interstitials and rewarded videos, each format reporting what happens to its own event callback.
//
// Calls and callbacks happen on the main thread. Callbacks never run inside the call that caused them: an
// implementation delivers them at a later point of the frame loop (a real SDK from its own queue, the house
// network at the start of a frame), so a caller may show an advert and register its callback afterwards.
// Registering a callback replaces the one registered before for that format.
//
// Which implementation runs is process-wide: the program installs one with AdService::install(); without one,
// current() is an empty network: its initialisation fails at once, nothing is ever loaded and requests to show
// are ignored, so play goes on without adverts.
#include <functional>
#include <string>

namespace engine {

// Event kinds of every format (the values mediation SDKs report).
enum class AdEvent : int {
    Error = -1,
    Opened = 1001,
    Closed = 1002,
    Rewarded = 2001,  // rewarded videos only: watched to the end
};

// Banner alignment flags; combine one horizontal and one vertical flag. A missing axis means its centre.
namespace BannerAlign {
inline constexpr int Left = 1, HorizontalCenter = 2, Right = 4, Top = 8, VerticalCenter = 16, Bottom = 32;
}

using AdInitCallback = std::function<void(bool success, const std::string& error)>;
using AdEventCallback = std::function<void(AdEvent kind, const std::string& error)>;

class AdService {
public:
    virtual ~AdService() = default;

    // Starts the SDK; `done` hears once whether it worked. Initialising again reports again.
    virtual void initialize(AdInitCallback done) = 0;

    virtual void setBannerCallback(AdEventCallback callback) = 0;
    virtual void setInterstitialCallback(AdEventCallback callback) = 0;
    virtual void setRewardedCallback(AdEventCallback callback) = 0;

    // A banner has been fetched and can be shown now.
    virtual bool isBannerLoaded() const = 0;
    // Shows the banner at `alignment` (BannerAlign flags); it stays up until the program ends.
    virtual void showBanner(int alignment) = 0;

    // Shows a full-screen advert if one is loaded; otherwise the interstitial callback hears an error.
    virtual void showInterstitial() = 0;

    virtual bool isRewardedVideoLoaded() const = 0;
    // Plays a rewarded video if one is loaded; otherwise the rewarded callback hears an error.
    virtual void showRewardedVideo() = 0;

    // The installed implementation, or the empty network.
    static AdService& current();
    // Installs `service` (kept by the caller, who uninstalls it with nullptr before it goes).
    static void install(AdService* service);
};

}  // namespace engine
