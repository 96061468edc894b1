/*
 * Renders every clip, speaks the announcements, writes them as WAV files and records them in one
 * JSON manifest. writeSoundSet drives it all: synthesised clips first, then the general
 * announcements, then one per numbered station of each route, and the manifest last. An
 * announcement passes through speak, writeWav and entry, so its manifest entry exists only once
 * its sound is on disk. Failures travel up as false with a message in `error`, and the first one
 * ends the run.
 */
#include "tools/soundgen/SoundSet.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/scenegen/RouteParser.h"
#include "tools/soundgen/Announcements.h"
#include "tools/soundgen/Wav.h"

namespace soundgen {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Rounds to whole milliseconds, which keeps the manifest readable: 2.20004 becomes 2.2.
double rounded(double seconds) { return std::round(seconds * 1000) / 1000; }

Json entry(const std::string& file, const Clip& clip, const std::string& text) {
    return {{"file", file}, {"seconds", rounded(clip.seconds())}, {"text", text}, {"made", clip.made}};
}

// The file name without its extension becomes the clip's role, for example "general-1". `into` is
// left untouched unless both speaking and writing succeed. All announcements share one
// ".speech.wav" path, so they cannot be made in parallel as it stands.
bool writeAnnouncement(const fs::path& out, const std::string& file, const std::string& text, Json& into,
                       std::string& error) {
    Clip clip;
    if (!speak(fs::path(file).stem().string(), text, out / "audio" / ".speech.wav", clip, error)) return false;
    if (!writeWav(out / file, clip, error)) return false;
    into = entry(file, clip, text);
    return true;
}

std::vector<fs::path> routeFiles(const fs::path& content) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code overload, a missing "routes" folder yields an empty list instead of an
    // exception, and the set is then written without station announcements.
    for (const auto& e : fs::directory_iterator(content / "routes", ec))
        if (e.path().extension() == ".route") files.push_back(e.path());
    // Directory order is unspecified; sorting makes runs over the same routes go in the same
    // order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Roles must be unique across this list, since writeSoundSet uses them both as file names and as
// manifest keys; a repeated role would overwrite the earlier clip.
std::vector<Clip> synthesisedClips() {
    std::vector<Clip> clips;
    for (int b = 0; b < kBands; ++b) clips.push_back(electricRunning(b));
    for (int b = 0; b < kBands; ++b) clips.push_back(dieselRunning(b));
    clips.push_back(electricIdle());
    clips.push_back(dieselIdle());
    for (int h = 0; h < kHorns; ++h) clips.push_back(horn(h));
    clips.push_back(brakeSqueal());
    clips.push_back(crossingBell());
    clips.push_back(crash());
    clips.push_back(levelComplete());
    for (PassBy stage : {PassBy::Far, PassBy::Near, PassBy::Passing, PassBy::Clatter}) clips.push_back(passBy(stage));
    clips.push_back(cartRoll());
    clips.push_back(menuMusic());
    clips.push_back(buttonTap());
    return clips;
}

std::vector<std::string> generalAnnouncements() {
    return {"Attention please. Passengers are requested to mind the gap between the train and the platform.",
            "Attention please. Please keep your luggage with you at all times.",
            "Attention please. Passengers are requested to stand behind the yellow line."};
}

// The name is spoken twice: "Central" gives "The next station is Central. Central."
std::string nextStationText(const std::string& station) { return "The next station is " + station + ". " + station + "."; }

bool writeSoundSet(const fs::path& content, const fs::path& out, std::string& error) {
    // Explicit empty objects and arrays make sections without entries come out as {} or [], not as
    // null.
    Json manifest = {{"clips", Json::object()}, {"announcements", {{"general", Json::array()}, {"lines", Json::object()}}}};
    for (const Clip& clip : synthesisedClips()) {
        const std::string file = "audio/" + clip.role + ".wav";
        if (!writeWav(out / file, clip, error)) return false;
        manifest["clips"][clip.role] = {{"file", file},         {"seconds", rounded(clip.seconds())},
                                        {"loop", clip.loop},    {"channels", clip.channels.size()},
                                        {"rate", clip.rate},    {"made", clip.made}};
    }
    std::vector<std::string> general = generalAnnouncements();
    for (std::size_t i = 0; i < general.size(); ++i) {
        Json e;
        if (!writeAnnouncement(out, "audio/announcements/general-" + std::to_string(i + 1) + ".wav", general[i], e, error))
            return false;
        manifest["announcements"]["general"].push_back(e);
    }
    // Exceptions raised while going through the routes, such as from loading one, become the same
    // false-and-`error` result as other failures.
    try {
        for (const fs::path& route : routeFiles(content)) {
            railcab::world::LineDef line = railcab::world::loadRoute(route);
            Json stations = Json::array();
            for (const railcab::world::StationDef& st : line.stations) {
                // Only stations with a positive number are announced. The number also names the
                // file, so two stations sharing one in a route would share a file.
                if (st.number <= 0) continue;
                const std::string file = "audio/announcements/" + route.stem().string() + "/station-" + std::to_string(st.number) + ".wav";
                Json e;
                if (!writeAnnouncement(out, file, nextStationText(st.name), e, error)) return false;
                e["number"] = st.number;
                e["station"] = st.name;
                stations.push_back(e);
            }
            if (!stations.empty()) manifest["announcements"]["lines"][route.stem().string()] = stations;
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Written last, so a run that fails earlier leaves any existing manifest as it was.
    std::ofstream file(out / kManifest);
    file << manifest.dump(2) << "\n";
    // A failed open is caught here too, because writing to a failed stream leaves it failed.
    if (!file) {
        error = "cannot write " + (out / kManifest).string();
        return false;
    }
    return true;
}

}  // namespace soundgen
