#pragma once
// ContentSettings — where the content server is and how long a download may take. One base address serves
// both endpoints. It comes from, each overriding the one before: the shipped settings file
// (settings/content-server.json in the assets), the "CONTENT_SERVER" preference, and railcab's
// --content-server option. The app applies them at start-up; the download controllers read them when they
// set up their endpoints.
#include <string>

#include "engine/platform/http/HttpRequest.h"

class ContentSettings {
public:
    static constexpr const char* kRequestPath = "/vantra/api/download-bundle";
    static constexpr const char* kSuccessPath = "/vantra/api/download-success-callback";
    static constexpr const char* kSettingsFile = "settings/content-server.json";

    // "" while none is set; requests then fail with a message saying so.
    static const std::string& baseAddress();
    // Takes an https address (plain http only to this computer), without a trailing "/". False with `error`,
    // keeping the old one, for anything else; an empty address clears it.
    static bool setBaseAddress(const std::string& address, std::string& error);
    static std::string requestEndpoint();  // base address + kRequestPath
    static std::string successEndpoint();  // base address + kSuccessPath

    // Applied to every bundle transfer (tests shorten the stall time).
    static engine::HttpLimits& transferLimits();
    // Applied to the small JSON requests: their answers are a few hundred bytes.
    static engine::HttpLimits& requestLimits();
};
