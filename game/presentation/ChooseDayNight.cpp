/*
 * Switches a scene between its day, cloudy and night looks. start gathers the train's lights and
 * the emission script, then picks the look stored in CHOOSED_TIME; apply takes one row of a table
 * and writes it to the render settings, the directional light, the lamps and the symbols. Since
 * apply stores the row's name, a later start can pick the same look again. The lights and the
 * script must be gathered before a look is chosen, or apply would skip them.
 */
#include "game/presentation/ChooseDayNight.h"

#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "game/data/PrefKeys.h"
#include "game/presentation/EmmisionOnScript.h"

void ChooseDayNight::start() {
    myTrain = scene().findWithTag("player_train");
    trainSpotlight.clear();
    if (myTrain)
        for (engine::Light* l : myTrain->getComponentsInChildren<engine::Light>(true)) trainSpotlight.emplace_back(l);
    if (engine::Object* o = scene().find("EmisionObject")) _emmisionScript = o->getComponent<EmmisionOnScript>();
    const std::string chosen = Pref::get(Keys::CHOOSED_TIME);
    // Any other text matches no branch and leaves the scene's lighting as it was.
    if (chosen == "DAY") ChooseDayJourney();
    else if (chosen == "CLOUDY") ChooseCloudyJourney();
    else if (chosen == "NIGHT") ChooseNightJourney();
}

void ChooseDayNight::apply(Mode mode) {
    struct Set {
        const std::shared_ptr<engine::Material>& sky;
        engine::Color light, ambient;
        float intensity;
        const char* stored;
        engine::Image* symbol;
    };
    // Rows are picked by int(mode), so their order has to match the values of Mode.
    const Set sets[] = {
        {daySky, dirLightColD, lightingAmbntColorD, lightIntesityD, "DAY", daySymbol.get()},
        {cloudySky, dirLightColC, lightingAmbntColorC, lightIntesityC, "CLOUDY", cloudySymbol.get()},
        {nightSky, dirLightColN, lightingAmbntColorN, lightIntesityN, "NIGHT", nightSymbol.get()},
    };
    const Set& set = sets[int(mode)];

    engine::RenderSettings& environment = engine::RenderSettings::of(scene());
    environment.ambientMode = engine::AmbientMode::Flat;
    if (set.sky) environment.skybox = set.sky;
    if (useDirectionLight) {
        useDirectionLight->color = set.light;
        useDirectionLight->intensity = set.intensity;
    }
    environment.ambientColor = set.ambient;
    if (DirectionLightObj) DirectionLightObj->setActive(true);
    if (autoDayNightObj) autoDayNightObj->setActive(false);

    // Head lamps in the gloom of a cloudy day and at night; a train with fewer lamps switches what it has.
    const bool lamps = mode != Mode::Day;
    for (std::size_t i = 0; i < trainSpotlight.size() && i < 2; ++i)
        if (trainSpotlight[i]) trainSpotlight[i]->setEnabled(lamps);

    if (manualDayNightObj) manualDayNightObj->setActive(true);
    Pref::set(Keys::CHOOSED_TIME, std::string(set.stored));
    // The chosen symbol is found by comparing pointers. autoSymbol is in no row of the table, so a
    // manual choice gives it deactiveColor.
    for (engine::Image* symbol : {autoSymbol.get(), daySymbol.get(), cloudySymbol.get(), nightSymbol.get()})
        if (symbol) symbol->color = symbol == set.symbol ? activeColor : deactiveColor;
    // _stationEmissionMat is only tested here; the script does the switching. The cloudy look
    // turns emission off although it turns the head lamps on.
    if (_stationEmissionMat && _emmisionScript) {
        if (mode == Mode::Night) _emmisionScript->EmmisionOnFunction();
        else _emmisionScript->EmmisionOffFunction();
    }
}
