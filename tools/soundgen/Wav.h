#pragma once
// Writing clips as 16-bit PCM WAV files, the form the engine's audio loader reads.
#include <filesystem>
#include <string>

#include "tools/soundgen/Recipes.h"

namespace soundgen {

// False with `error` naming the file when it cannot be written.
bool writeWav(const std::filesystem::path& file, const Clip& clip, std::string& error);

}  // namespace soundgen
