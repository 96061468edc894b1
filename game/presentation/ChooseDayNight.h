#pragma once
// ChooseDayNight — applies the time of day the player chose ("CHOOSED_TIME") when the driving scene starts:
// the sky, the colour and intensity of the main directional light, the flat ambient light, the train's head
// lamps and the glow of the station lamps and lit windows. Day, cloudy and night each have a set of values
// (suffix D, C, N) in the scene. "AUTO" (or nothing stored) applies nothing: the scene as authored is the
// automatic time of day, where Sun moves a sun and a moon through dusk and dawn.
//
// The three Choose… operations can be bound to in-level buttons: each applies its mode, stores it and tints the
// mode symbols. Every mode switches on the manual lighting (DirectionLightObj, manualDayNightObj) and off the
// automatic one (autoDayNightObj), so the two never shine together.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class Image;
class Light;
}  // namespace engine
class EmmisionOnScript;

class ChooseDayNight : public engine::Behaviour {
public:
    enum class Mode { Day, Cloudy, Night };

    // --- scene ---
    engine::Color dirLightColD{1, 1, 1, 1}, dirLightColC{1, 1, 1, 1}, dirLightColN{1, 1, 1, 1};
    engine::Color lightingAmbntColorD{0.5f, 0.5f, 0.5f, 1}, lightingAmbntColorC{0.5f, 0.5f, 0.5f, 1},
        lightingAmbntColorN{0.1f, 0.1f, 0.1f, 1};
    float lightIntesityD = 1, lightIntesityC = 1, lightIntesityN = 1;
    std::shared_ptr<engine::Material> daySky, cloudySky, nightSky;
    engine::Ref<engine::Light> useDirectionLight;  // the main directional light
    engine::Ref<engine::Object> DirectionLightObj;  // its object, activated by every mode
    engine::Ref<engine::Object> manualDayNightObj;  // activated by every mode
    engine::Ref<engine::Object> autoDayNightObj;    // the automatic sun and moon, deactivated by every mode
    engine::Color activeColor{1, 1, 1, 1}, deactiveColor{1, 1, 1, 0.4f};
    engine::Ref<engine::Image> autoSymbol, daySymbol, cloudySymbol, nightSymbol;
    std::shared_ptr<engine::Material> _stationEmissionMat;  // when set, the station glow follows the mode

    // --- found at start-up ---
    engine::Ref<engine::Object> myTrain;                // tagged "player_train"
    std::vector<engine::Ref<engine::Light>> trainSpotlight;  // every light in the train; 0 and 1 the head lamps
    engine::Ref<EmmisionOnScript> _emmisionScript;      // on the object named "EmisionObject"

    void start() override;
    void ChooseDayJourney() { apply(Mode::Day); }
    void ChooseCloudyJourney() { apply(Mode::Cloudy); }
    void ChooseNightJourney() { apply(Mode::Night); }
    void ChooseAutoJourney() {}

private:
    void apply(Mode mode);
};
