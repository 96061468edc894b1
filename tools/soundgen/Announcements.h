#pragma once
// Station announcements, spoken by espeak-ng at build time: a chime, then the words as heard through a
// platform loudspeaker (a narrow band and a short echo off the station roof).
#include <filesystem>
#include <string>

#include "tools/soundgen/Recipes.h"

namespace soundgen {

// Speaks `text` into a clip named `role`. `scratch` is a file the speech is written to and read back from
// (removed afterwards). False with `error` set when espeak-ng cannot be run or its output cannot be read.
bool speak(const std::string& role, const std::string& text, const std::filesystem::path& scratch, Clip& out,
           std::string& error);

}  // namespace soundgen
