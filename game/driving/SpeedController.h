#pragma once
// SpeedController — the cab of the player's train, on the scene object "Speed Controller". It turns the
// throttle slider, the held brake button and the forward/reverse buttons into values on every track piece of
// the selected route (the `acceleration` block's target speed, force and direction, the `brakes` block's force);
// the carts turn those into forces (TrackCart). While the train is faster than the target it also damps the
// train's bodies directly. After each frame it shows the speed in km/h and warns in red above the limit.
//
// Speeds inside are u/s; the player sees km/h = 3 × u/s. The slider's value is the requested speed in u/s.
// Drive mode `ON`: 0 coast down, 1 accelerate, 2 brake, 3 direction change, 5 idle (until the first slider event).
//
// The scene wires the slider's value-changed event to OnValueChanged, the brake button's pointer down/up to
// PowerBreakbuttonDown/Up and the direction buttons' clicks to ForwardButton/ReverseButton.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/track/Track.h"

namespace engine {
class Image;
class Rigidbody;
class Slider;
class Sprite;
class Text;
class Tween;
}  // namespace engine

namespace Oxbrin::Track {
class TrackCart;
}

class SpeedController : public engine::Behaviour {
public:
    using ActDirection = Oxbrin::Track::Track::SpeedAndForce::ActDirection;

    // --- scene ---
    std::vector<engine::Ref<engine::Object>> _allJourneyTrackObject;  // route object per journey, by route index
    engine::Ref<engine::Slider> _mySpeedSlider;                       // the throttle
    engine::Ref<engine::Image> _forwardImage;
    engine::Ref<engine::Image> _reverseImage;
    std::shared_ptr<engine::Sprite> _fwdOFF;  // unlit face of either direction button
    std::shared_ptr<engine::Sprite> _fwdON;   // lit face
    std::shared_ptr<engine::Sprite> _breakOffImg;
    std::shared_ptr<engine::Sprite> _breakOnImg;
    engine::Ref<engine::Image> _breakImage;
    engine::Ref<engine::Text> _speed;            // speedometer
    engine::Ref<engine::Text> _speedLimitText;   // current limit; its content belongs to the speed signs

    // Rates of the target speed, u/s per second; the locomotive tables set them at start-up.
    float _speedIncreaseRate = 0.5f;
    float _speedDecreaseRate = 1.0f;
    float _breakDecreaseRate = 2.0f;
    float _ReverseDecreaseRate = 1.0f;

    // --- found or set at start-up ---
    std::vector<engine::Ref<Oxbrin::Track::Track>> _selectedJourneyTracks;  // first = reference piece
    std::vector<engine::Ref<Oxbrin::Track::TrackCart>> _selectedTrainCart;  // first = locomotive
    std::vector<engine::Ref<engine::Rigidbody>> _trackCartRigidbody;        // the train's bodies, guides excluded
    engine::Ref<engine::Object> _selectedTrain;       // tagged "player_train"
    engine::Ref<engine::Object> _selectedTrackRoute;
    engine::Ref<engine::Rigidbody> _engineRigidbody;  // the first cart's
    engine::Ref<engine::Tween> _speedLimitTween;
    engine::Ref<engine::Tween> _speedTween;
    float _maxSpeedLimitSelectedTrain = 0;  // km/h, top speed of the locomotive
    float divederInterval = 0;              // top km/h ÷ slider maximum: the speedometer's rate factor

    // --- running state ---
    float _valueSlider = 0;       // u/s, slider value at the last physics step
    float _lastValueSlider = 0;   // u/s, slider value at the last value-changed event
    float EngineMagnitude = 0;    // u/s, locomotive speed at the last physics step
    int ON = 5;
    bool _BreakON = false;        // the brake button is held
    float _tempMagnitude = 0;     // km/h, measured
    float _storeMagnitude = 0;    // km/h, shown

    // 1 once the shown speed passed a changed limit since the last limit sign; reset at start-up and by each sign.
    static inline int _speedCheckPointCount = 0;

    static constexpr float kDampCoast = -0.5f;  // × velocity, force per body while coasting down
    static constexpr float kDampBrake = -0.8f;  // × velocity, while braking or changing direction
    static constexpr float kBrakeBuildRate = 10;  // brake force per second
    static constexpr float kBrakeFull = 10;       // brake force at which it stops growing
    static constexpr float kCrashRestartSpeed = 20;  // u/s

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // --- bound operations ---
    void OnValueChanged();
    void PowerBreakbuttonDown();
    void PowerBreakbuttonUp();
    void ForwardButton();
    void ReverseButton();
    void Menu();
    void ManullyZeroAllTrack();
    void CallInvokeReverse();
    void OnValueChangedCrash();
    void AllRigidbodyKinameticTrue();
    void AllRigidbodyKinameticFalse();
    void DecreaseVelocity();
    void PowerBreakDecreaseVelocity();
    void MaximumSpeedAccordingToTrainSelection();
    void MaximumSpeedQuickPlayTrainSelection();

private:
    bool collectRoute();
    void collectTrain();
    bool ready() const;
    Oxbrin::Track::Track::SpeedAndForce& drive() const;   // the reference piece's acceleration block
    Oxbrin::Track::Track::SpeedAndForce& brakes() const;  // and its brakes
    // Each sets the same value on every piece, computed once from the reference piece, so pieces that share
    // one block are changed once.
    void setTargetSpeed(float speed);  // u/s
    void setBrakeForce(float force);
    void setDirection(ActDirection direction);
    // Lowers the target towards the slider value v at `rate`; true when the target is not above v.
    bool lowerTarget(float v, float rate, float dt);
    void damp(float factor);
    void adjustRates(float engineSpeed);
    void applyTable(float sliderMax, float topSpeed);
    void changeDirection(ActDirection to);
    void showDirection(bool forwardLit);
    void enableSlider(bool on);
    void updateSpeedometer(float dt);
    void updateLimitWarning();
    static std::optional<ActDirection> journeyDirection(bool forward);
};
