#pragma once
// "presentation-yard": a sandbox scene of the camera and scenery components the driving scene does not use. A
// short train runs by itself along a straight line through fields of crops and trees while a 24-hour clock
// (DayNightController) turns the sun. The HUD's buttons step CameraActive through its cameras (a top view
// that slides along, the cab with its look-around, a glide-in camera, the guard's look-around at the back, a
// trackside camera and a follow camera with three views), step CameraSelection through the picture-in-picture
// cameras (back, driver, orbit), toggle the crops and trees (ShowCrops) and restart the game. Not in the
// build list: `railcab --scene presentation-yard`.
#include "tools/scenegen/TrainBuilder.h"
#include "tools/scenegen/TrainGallery.h"

namespace railcab::world {

bool writePresentationYard(const Fleet& fleet, const SceneWriter& write);

}  // namespace railcab::world
