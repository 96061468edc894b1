/*
 * Puts the scene's prefix directly before each message, without a separator.
 */
#include "game/track/PhaseLog.h"

#include "engine/core/Log.h"

namespace Oxbrin::Track {

void PhaseLog::Log(const std::string& message) { engine::Log::info(prefix + message); }

}  // namespace Oxbrin::Track
