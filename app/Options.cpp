/*
 * Turns the argument list into an Options through one table that maps each option name to the
 * number of values it takes and a setter that checks and stores them. parseOptions() splits off an
 * inline "=value" or collects the values that follow, then calls the setter; the first refusal
 * ends the parse with a message. Options before it have already been stored, so out is complete
 * only after true. usage() is separate text: a new option needs a table entry and a line there.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>

namespace {

// Accepts the text only when the whole of it is a number that fits T: from_chars stops at the
// first character it cannot use, so "12x" leaves ptr short of end, while empty text or an overflow
// sets ec. With "12x" out already holds 12, so check the result before using out.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

using Setter = std::function<bool(Options&, const std::string&)>;

struct OptionSpec {
    int values;  // how many values follow the option (0, 1 or 2); two reach the setter joined by a space
    Setter set;  // false: the value is not acceptable
};

const std::map<std::string, OptionSpec>& specs() {
    // Built on the first call and shared afterwards. The false and true that open many entries
    // convert to the counts 0 and 1. Flag setters return the true they assign, so they never
    // refuse.
    static const std::map<std::string, OptionSpec> table = {
        {"--help", {false, [](Options& o, const std::string&) { return o.help = true; }}},
        {"--headless", {false, [](Options& o, const std::string&) { return o.headless = true; }}},
        {"--fly", {false, [](Options& o, const std::string&) { return o.fly = true; }}},
        {"--autodrive", {false, [](Options& o, const std::string&) { return o.autodrive = true; }}},
        {"--ignore-signals", {false, [](Options& o, const std::string&) { return o.ignoreSignals = true; }}},
        {"--scene", {true, [](Options& o, const std::string& v) { return !(o.scene = v).empty(); }}},
        {"--journey", {true, [](Options& o, const std::string& v) {
             int n = 0;
             // Parsed into a local so that a refused number leaves journey as it was.
             if (!parseNumber(v, n) || n < 0) return false;
             o.journey = n;
             return true;
         }}},
        {"--frames", {true, [](Options& o, const std::string& v) {
             long n = 0;
             if (!parseNumber(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }}},
        {"--fps", {true, [](Options& o, const std::string& v) { return parseNumber(v, o.fps) && o.fps > 0 && o.fps <= 10000; }}},
        {"--screenshot", {true, [](Options& o, const std::string& v) { return !(o.screenshot = v).empty(); }}},
        {"--data-dir", {true, [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }}},
        {"--assets", {true, [](Options& o, const std::string& v) { return !(o.assetsDir = v).empty(); }}},
        {"--content-server", {true, [](Options& o, const std::string& v) { return !(o.contentServer = v).empty(); }}},
        {"--seed", {true, [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             // The type is unsigned, so "-1" is refused rather than wrapped to a huge seed.
             if (!parseNumber(v, n)) return false;
             o.seed = n;
             return true;
         }}},
        {"--input", {true, [](Options& o, const std::string& v) {
             std::string error;
             // The parser's own message is dropped; parseOptions() quotes the refused text
             // instead. A script that yields no input is refused as well.
             return o.input.parse(v, error) && !o.input.empty();
         }}},
        {"--window", {true, [](Options& o, const std::string& v) {
             const auto x = v.find('x');
             // "800x600" splits at index 3 into 800 and 600; "800x" fails because its second part
             // is empty. The size must then lie between 320x200 and 7680x4320, limits included.
             return x != std::string::npos && parseNumber(v.substr(0, x), o.windowWidth) &&
                    parseNumber(v.substr(x + 1), o.windowHeight) && o.windowWidth >= 320 && o.windowHeight >= 200 &&
                    o.windowWidth <= 7680 && o.windowHeight <= 4320;
         }}},
        {"--quality", {true, [](Options& o, const std::string& v) {
             int n = 0;
             if (!parseNumber(v, n) || n < 1 || n > 3) return false;
             o.quality = n;
             return true;
         }}},
        {"--log-level", {true, [](Options& o, const std::string& v) { return engine::Log::parseLevel(v, o.logLevel); }}},
        {"--download", {2, [](Options& o, const std::string& v) {
             // The joined text splits at its first space: "coach Blue" gives coach and Blue.
             // Further spaces stay in downloadName, which is then refused below.
             std::size_t space = v.find(' ');
             o.downloadKind = v.substr(0, space);
             o.downloadName = v.substr(space + 1);
             return (o.downloadKind == "route" || o.downloadKind == "locomotive" || o.downloadKind == "coach") &&
                    !o.downloadName.empty() && o.downloadName.find(' ') == std::string::npos;
         }}},
        {"--time", {1, [](Options& o, const std::string& v) {
             for (const char* mode : {"DAY", "CLOUDY", "NIGHT", "AUTO"}) {
                 // Letter case does not matter on input, but the upper-case spelling is stored:
                 // "night" becomes NIGHT. The cast keeps toupper() defined for bytes above 127.
                 std::string upper = v;
                 for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
                 if (upper == mode) {
                     o.timeOfDay = mode;
                     return true;
                 }
             }
             return false;
         }}},
    };
    return table;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first = splits, so a value may contain more of them. "--scene=" yields a value
        // that is present but empty, so the next argument is not taken in its place.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto it = specs().find(name);
        if (it == specs().end()) {
            error = "unknown option \"" + args[i] + "\"";
            return false;
        }
        const OptionSpec& spec = it->second;
        // An inline value suits only options that take exactly one: --help=1 and --download=route
        // both stop here.
        if (spec.values != 1 && value) {
            error = name + (spec.values ? " takes its values after a space" : " takes no value");
            return false;
        }
        if (spec.values && !value) {
            // The last value would sit at index i + values: with two arguments, --download at i =
            // 0 needs index 2 and is refused.
            if (i + std::size_t(spec.values) >= args.size()) {
                error = name + (spec.values == 1 ? " needs a value" : " needs " + std::to_string(spec.values) + " values");
                return false;
            }
            value = args[++i];
            for (int extra = 1; extra < spec.values; ++extra) *value += " " + args[++i];
        }
        if (!spec.set(out, value.value_or(""))) {
            // value is set here: a flag's setter cannot refuse, and the other options have theirs
            // by now.
            error = "\"" + *value + "\" is not a valid value for " + name;
            return false;
        }
    }
    return true;
}

std::string usage() {
    return R"(usage: railcab [options]
  --headless            run without a window, with a fixed frame time
  --scene N|NAME        start in this scene (build-list index or name); default: the first one
  --journey N           start straight into journey N (1-8 built in; 9-16 on the downloaded route, once cached)
  --frames N            run N frames, then exit
  --fps N               frames per second of the headless frame time (default 60)
  --screenshot FILE     save the last frame as a PNG image
  --data-dir DIR        player data folder (default $XDG_DATA_HOME/railcab or ~/.local/share/railcab)
  --assets DIR          read the game's assets from DIR instead of the built-in folder
  --content-server URL  base address of the content server
  --seed N              seed of the random numbers, to repeat a run
  --log-level L         debug, info, warning, error or off (default info)
  --fly                 free-flying camera
  --autodrive           with --journey: the autopilot drives it; a headless run ends when the level does
                        (completed, crashed, or twice the allotted time gone) and prints the outcome in one
                        line; exit code 0 only when the level was completed
  --ignore-signals      with --autodrive: the autopilot drives through red signals
  --download KIND NAME  with --headless: fetch one bundle from the content server into the cache and exit
                        (KIND route, locomotive or coach; 0 when it was saved, 1 when it was not)
  --window WxH          size of the window, or of a headless run's screenshot, in px (default 1280x720)
  --input SCRIPT        press keys at given frames: "P@10 W@20-300" taps P in frame 10, holds W from 20 to 300;
                        "Tap:Pause_Button@400" taps the UI element "Pause Button" in frame 400
  --quality N           graphics quality 1 (low), 2 (medium) or 3 (high) for this run (default: the one
                        chosen in the settings, else the renderer's own: low on a software renderer)
  --time T              time of day of the level: day, cloudy, night or auto (stored as the menu stores it)
  --help                show this text
)";
}
