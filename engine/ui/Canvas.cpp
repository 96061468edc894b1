/*
 * Converts a screen size into pixels per canvas unit and a canvas-space rectangle, and maintains
 * one shared list of canvases that enabling, disabling and destruction all edit.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Canvas*>& enabledList() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

const std::vector<Canvas*>& Canvas::enabledCanvases() { return enabledList(); }

Canvas::~Canvas() { std::erase(enabledList(), this); }

void Canvas::onEnable() {
    // Erasing first means a repeated enable moves the canvas to the end instead of listing it
    // twice.
    std::erase(enabledList(), this);
    enabledList().push_back(this);
}

void Canvas::onDisable() { std::erase(enabledList(), this); }

float Canvas::scaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = math::clamp01(matchWidthOrHeight);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // A 2560x720 screen against 1280x720 gives logW 1 and logH 0, so m 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

UiRect Canvas::rectFor(Vec2 screen) const {
    float s = scaleFor(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

}  // namespace engine
