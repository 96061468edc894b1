#pragma once
// The command line of railcab.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "engine/core/Log.h"

struct Options {
    bool help = false;
    bool headless = false;          // no window; fixed frame time
    std::string scene;              // build-list index or scene name; empty: the first of the build list
    std::optional<int> journey;     // start straight into this journey
    std::optional<long> frames;     // run this many frames, then exit; unset: until quit
    float fps = 60;                 // frames per second of the fixed headless frame time
    std::filesystem::path screenshot;
    std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/railcab or ~/.local/share/railcab
    std::filesystem::path assetsDir;  // empty: the built-in assets next to the executable
    std::string contentServer;      // base address of the content server; empty: the shipped setting
    std::optional<std::uint64_t> seed;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool fly = false;               // free-flying camera
    bool autodrive = false;         // the autopilot drives the journey; a headless run ends with the level
    bool ignoreSignals = false;     // with autodrive: drive through red signals
    std::string downloadKind;       // --download KIND NAME: "route", "locomotive" or "coach"; empty: no download
    std::string downloadName;       // the bundle to fetch
    ScriptedInput input;            // scripted key presses; empty: none
    std::string timeOfDay;          // "DAY", "CLOUDY", "NIGHT" or "AUTO" for the level; empty: the stored choice
    int windowWidth = 1280, windowHeight = 720;  // px, of the window (or the headless screenshot)
    std::optional<int> quality;     // 1 low, 2 medium, 3 high; unset: the stored choice or the renderer's own
};

// Parses the arguments after the program name; "--name value" and "--name=value" both work. False with
// `error` set for unknown options, missing values and values that are not what the option takes.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

std::string usage();
