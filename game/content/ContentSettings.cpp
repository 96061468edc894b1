/*
 * Holds the address and both limits in one object shared by the whole program; the limit getters
 * return references, so callers change the stored values directly.
 */
#include "game/content/ContentSettings.h"

namespace {

struct Settings {
    std::string base;
    engine::HttpLimits transfer;
    // 64 << 10 is 65536, given as the first limit; `transfer` keeps the defaults.
    engine::HttpLimits request{64 << 10};
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

const std::string& ContentSettings::baseAddress() { return settings().base; }

bool ContentSettings::setBaseAddress(const std::string& address, std::string& error) {
    std::string base = address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Tests the trimmed copy: "/" trims to empty and so clears the address without a check.
    if (!base.empty() && !engine::isAllowedAddress(base, error)) return false;
    settings().base = base;
    return true;
}

std::string ContentSettings::requestEndpoint() { return baseAddress() + kRequestPath; }
std::string ContentSettings::successEndpoint() { return baseAddress() + kSuccessPath; }

engine::HttpLimits& ContentSettings::transferLimits() { return settings().transfer; }
engine::HttpLimits& ContentSettings::requestLimits() { return settings().request; }
