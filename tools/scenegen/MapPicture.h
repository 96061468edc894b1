#pragma once
// A top view of a described line as a PNG, for the world documentation: chainage runs left to right
// (north is to the right), the lateral direction is stretched so that both tracks and the curves show, and
// stations, journey starts, bridges and crossings are marked and labelled.
#include <string>

#include "tools/scenegen/LineGeometry.h"

namespace railcab::world {

// False with `error` set when the file cannot be written.
bool writeMapPicture(const LineGeometry& geometry, const std::string& file, std::string& error);

}  // namespace railcab::world
