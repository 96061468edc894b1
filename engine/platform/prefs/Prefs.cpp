/*
 * Keeps the installed pointer and the fallback store as function-local statics, so both are usable
 * even during static initialisation.
 */
#include "engine/platform/prefs/Prefs.h"

namespace engine {
namespace {

PreferenceStore*& installed() {
    static PreferenceStore* store = nullptr;
    return store;
}

PreferenceStore& inMemory() {
    static PreferenceStore store;
    return store;
}

}  // namespace

void Prefs::use(PreferenceStore* store) { installed() = store; }

PreferenceStore& Prefs::current() { return installed() ? *installed() : inMemory(); }

}  // namespace engine
