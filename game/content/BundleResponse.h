#pragma once
// The content server's answer to a bundle request, read from its bytes. A pure function of the bytes, so it
// can be tested and fuzzed on its own: no state, no I/O, no logging.
//
// The answer is a JSON object; three members count, the rest are ignored:
//   "bundleUrl"   absolute address of the bundle file: https, or plain http to this computer only
//   "bundleId"    delivery identifier, a string or a number (taken as its text)
//   "bundleName"  the name to save the file under: letters, digits, "_" and "-" only
#include <optional>
#include <string>
#include <string_view>

struct BundleResponse {
    std::string bundleUrl;
    std::string bundleId;
    std::string bundleName;
};

// The answer, or nothing with `error` saying what is wrong with it.
std::optional<BundleResponse> parseBundleResponse(std::string_view body, std::string& error);

// A bundle name that can only ever name a file inside a cache folder: non-empty, letters, digits, "_", "-".
bool isPlainBundleName(std::string_view name);
