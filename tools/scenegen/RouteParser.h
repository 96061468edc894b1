#pragma once
// Reads the line-based route description format (docs/route-format.md) into a LineDef. Every error throws
// SourceError naming the file and line: unknown directives and keys, malformed numbers, references to tracks
// and stations that do not exist, segments that cannot be built.
#include <filesystem>
#include <string>

#include "tools/scenegen/RouteTypes.h"

namespace railcab::world {

// `fileName` is used in messages only.
LineDef parseRoute(const std::string& text, const std::string& fileName);
// Reads and parses the file; a missing file is a SourceError at line 0.
LineDef loadRoute(const std::filesystem::path& file);

}  // namespace railcab::world
