#pragma once
// Small types shared by the preference store and its file.
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored value; the alternative held is the type the key was last written with.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// Why a preference file could not be used. A file at fault itself (`corrupt`: damaged, not a database, a
// format this SQLite cannot read, a table it cannot use) is moved aside; a failure of its surroundings (busy
// with another running game, a read-only or full disk, no permission) leaves it alone.
struct PreferenceFileError {
    bool corrupt = false;
    std::string reason;
};

}  // namespace engine
