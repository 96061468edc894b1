/*
 * Ties runtime names to the members and operations of the lighting and scenery behaviours. Each
 * type is described by one chain of calls, with the two longest chains in helpers of their own and
 * the rest in registerLightingTypes, which registerPresentationTypes calls. The strings repeat the
 * C++ identifiers exactly, odd spellings included, but the compiler does not check one against the
 * other, so a renamed member keeps its old string until that is edited too.
 */
#include "game/presentation/LightingRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/ChooseDayNight.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/EmmisionOnScript.h"
#include "game/presentation/ShowCrops.h"
#include "game/presentation/Sun.h"

namespace {

// Lists the scene values and also the references that start() fills in. The private apply is not
// listed: the day, cloudy and night operations reach it, each with its own mode, while
// ChooseAutoJourney has an empty body and changes nothing.
void registerChooseDayNight(engine::TypeRegistry& r) {
    using C = ChooseDayNight;
    r.type<C>("ChooseDayNight")
        .field("dirLightColD", &C::dirLightColD)
        .field("dirLightColC", &C::dirLightColC)
        .field("dirLightColN", &C::dirLightColN)
        .field("lightingAmbntColorD", &C::lightingAmbntColorD)
        .field("lightingAmbntColorC", &C::lightingAmbntColorC)
        .field("lightingAmbntColorN", &C::lightingAmbntColorN)
        .field("lightIntesityD", &C::lightIntesityD)
        .field("lightIntesityC", &C::lightIntesityC)
        .field("lightIntesityN", &C::lightIntesityN)
        .field("daySky", &C::daySky)
        .field("cloudySky", &C::cloudySky)
        .field("nightSky", &C::nightSky)
        .field("useDirectionLight", &C::useDirectionLight)
        .field("DirectionLightObj", &C::DirectionLightObj)
        .field("manualDayNightObj", &C::manualDayNightObj)
        .field("autoDayNightObj", &C::autoDayNightObj)
        .field("myTrain", &C::myTrain)
        .field("trainSpotlight", &C::trainSpotlight)
        .field("activeColor", &C::activeColor)
        .field("deactiveColor", &C::deactiveColor)
        .field("autoSymbol", &C::autoSymbol)
        .field("daySymbol", &C::daySymbol)
        .field("cloudySymbol", &C::cloudySymbol)
        .field("nightSymbol", &C::nightSymbol)
        .field("_stationEmissionMat", &C::_stationEmissionMat)
        .field("_emmisionScript", &C::_emmisionScript)
        .op("ChooseDayJourney", &C::ChooseDayJourney)
        .op("ChooseCloudyJourney", &C::ChooseCloudyJourney)
        .op("ChooseNightJourney", &C::ChooseNightJourney)
        .op("ChooseAutoJourney", &C::ChooseAutoJourney);
}

// Fields only, with no operation to bind. Several names, such as myTrain and trainSpotlight, also
// occur in ChooseDayNight, but they are separate members, so a change to one type's entry leaves
// the other's alone.
void registerSun(engine::TypeRegistry& r) {
    r.type<Sun>("Sun")
        .field("sunTransform", &Sun::sunTransform)
        .field("moonTransform", &Sun::moonTransform)
        .field("tt", &Sun::tt)
        .field("second", &Sun::second)
        .field("div", &Sun::div)
        .field("sunSetLightColor", &Sun::sunSetLightColor)
        .field("sunRiseLightColor", &Sun::sunRiseLightColor)
        .field("moonSetLiightColor", &Sun::moonSetLiightColor)
        .field("moonRiseLiightColor", &Sun::moonRiseLiightColor)
        .field("moonRiseAmbientColor", &Sun::moonRiseAmbientColor)
        .field("sunLight", &Sun::sunLight)
        .field("moonLight", &Sun::moonLight)
        .field("myTrain", &Sun::myTrain)
        .field("trainSpotlight", &Sun::trainSpotlight)
        .field("spotlightObj", &Sun::spotlightObj)
        .field("_emmisionScript", &Sun::_emmisionScript)
        .field("_stationEmissionMat", &Sun::_stationEmissionMat);
}

}  // namespace

void registerLightingTypes(engine::TypeRegistry& r) {
    registerChooseDayNight(r);
    registerSun(r);
    // The order of the materials in emissionMat does not matter, because both operations treat the
    // whole list alike.
    r.type<EmmisionOnScript>("EmmisionOnScript")
        .field("emissionMat", &EmmisionOnScript::emissionMat)
        .op("EmmisionOnFunction", &EmmisionOnScript::EmmisionOnFunction)
        .op("EmmisionOffFunction", &EmmisionOnScript::EmmisionOffFunction);
    using D = DayNightController;
    // `time` is in seconds, so a value of 21600 stands for 06:00. currenttine and intensityLight
    // are results: show overwrites them every frame, and a value put there lasts only until the
    // next update.
    r.type<D>("DayNightController")
        .field("time", &D::time)
        .field("currenttine", &D::currenttine)
        .field("sunTransform", &D::sunTransform)
        .field("sunLight", &D::sunLight)
        .field("days", &D::days)
        .field("intensityLight", &D::intensityLight)
        .field("speed", &D::speed)
        .field("clock", &D::clock);
    using S = ShowCrops;
    // The private toggle stays out of the table; each Show operation passes it the right pair of
    // group and check mark.
    r.type<S>("ShowCrops")
        .field("greenCrops", &S::greenCrops)
        .field("yellowCrops", &S::yellowCrops)
        .field("tree", &S::tree)
        .field("greenCropsChk", &S::greenCropsChk)
        .field("yellowCropsChk", &S::yellowCropsChk)
        .field("treeChk", &S::treeChk)
        .op("ShowGreenCrops", &S::ShowGreenCrops)
        .op("ShowYellowCrops", &S::ShowYellowCrops)
        .op("ShowTree", &S::ShowTree)
        .op("Restart", &S::Restart);
}
