/*
 * Sets the engine's target frame rate when the component wakes.
 */
#include "game/ads/VideoAdScript.h"

#include "engine/platform/device/Device.h"

void VideoAdScript::awake() { engine::Device::setTargetFrameRate(kTargetFrameRate); }
