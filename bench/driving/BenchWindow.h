#pragma once
// The window the windowed benchmarks draw into, opened as the game opens its own.
#include <cstdio>
#include <string>

#include "engine/render/RenderService.h"

namespace bench {

// Opens `render`'s window at quality level `quality`; says why on stderr, as `program`, when it cannot.
inline bool openGameWindow(engine::RenderService& render, int quality, const char* program) {
    engine::WindowSettings settings;
    settings.qualityLevel = quality;
    settings.vsync = false;
    settings.fitLevelsToRenderer = true;  // as the game opens its window
    std::string error;
    if (render.open(settings, error)) return true;
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program, error.c_str());
    return false;
}

}  // namespace bench
