/*
 * Resumes a routine and logs an exception it stored; the stored error stays set, so done() is true
 * and later calls return at once.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"

namespace engine {

void Routine::resume() {
    if (done()) return;
    handle_.resume();
    if (auto& error = handle_.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::error(std::string("A routine failed and was stopped: ") + e.what());
        } catch (...) {
            Log::error("A routine failed and was stopped");
        }
    }
}

}  // namespace engine
