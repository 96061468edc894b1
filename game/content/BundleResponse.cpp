/*
 * Checks the answer member by member and stops at the first one that fails, with the reason in
 * `error`. A returned BundleResponse has therefore passed all the checks, and its name can go into
 * a cache path. BundleCache applies the same name test again before it touches a file.
 */
#include "game/content/BundleResponse.h"

#include <nlohmann/json.hpp>

#include "engine/platform/http/HttpRequest.h"

namespace {

constexpr std::size_t kLongestName = 128;  // characters; the cache's file names stay well inside any limit

}  // namespace

bool isPlainBundleName(std::string_view name) {
    if (name.empty() || name.size() > kLongestName) return false;
    for (char c : name) {
        // Spelled out as ASCII ranges so the locale has no say; "." and "/" fail, which rules out
        // ".." and subfolders.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<BundleResponse> parseBundleResponse(std::string_view body, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    BundleResponse r;
    auto url = doc.find("bundleUrl");
    // The type test must come before get_ref(), which throws on a member of another type.
    if (url == doc.end() || !url->is_string() || url->get_ref<const std::string&>().empty()) {
        error = "the answer has no \"bundleUrl\"";
        return std::nullopt;
    }
    r.bundleUrl = url->get<std::string>();
    if (!engine::isAllowedAddress(r.bundleUrl, error)) {
        error = "\"bundleUrl\" refused: " + error;
        return std::nullopt;
    }
    auto id = doc.find("bundleId");
    if (id != doc.end() && id->is_string()) {
        r.bundleId = id->get<std::string>();
    } else if (id != doc.end() && id->is_number()) {
        // A number is kept as its JSON text, so 42 becomes "42".
        r.bundleId = id->dump();
    } else {
        error = "the answer has no \"bundleId\"";
        return std::nullopt;
    }
    auto name = doc.find("bundleName");
    if (name == doc.end() || !name->is_string() || !isPlainBundleName(name->get_ref<const std::string&>())) {
        error = "\"bundleName\" is missing or not a plain name (letters, digits, _ and - only)";
        return std::nullopt;
    }
    r.bundleName = name->get<std::string>();
    return r;
}
