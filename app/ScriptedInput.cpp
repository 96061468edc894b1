/*
 * Turns a script into lists of presses and taps with their frame numbers, then replays them as
 * input events. Events fire only when the number passed in equals theirs, so the caller must pass
 * every frame number once; a skipped one loses its events, even a key's release.
 */
#include "app/ScriptedInput.h"

#include <charconv>
#include <map>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace {

bool keyNamed(const std::string& name, engine::Key& out) {
    using engine::Key;
    static const std::map<std::string, Key> named = {
        {"Space", Key::Space}, {"Escape", Key::Escape}, {"Return", Key::Return}, {"Up", Key::UpArrow},
        {"Down", Key::DownArrow}, {"Left", Key::LeftArrow}, {"Right", Key::RightArrow}};
    if (auto it = named.find(name); it != named.end()) {
        out = it->second;
        return true;
    }
    if (name.size() != 1) return false;
    const char c = name[0];
    // Counts on the letter and digit keys being consecutive in Key: 'C' is Key::A + 2.
    if (c >= 'A' && c <= 'Z') out = Key(int(Key::A) + (c - 'A'));
    else if (c >= '0' && c <= '9') out = Key(int(Key::Alpha0) + (c - '0'));
    else return false;
    return true;
}

bool frameNumber(const std::string& text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing text such as "12x"; a number too large for long fails through
    // ec.
    return ec == std::errc() && end == text.data() + text.size() && out >= 1;
}

// The shown element named `name` in the running scene or the persistent one (the adverts' overlay).
engine::RectTransform* shownElement(const std::string& name) {
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    if (!runtime) return nullptr;
    // The persistent scene comes first, so its element wins over one of the same name in the
    // running scene.
    for (engine::Scene* scene : {&runtime->persistentScene(), &runtime->activeScene()})
        if (engine::Object* o = scene->find(name))
            if (auto* r = o->getComponent<engine::RectTransform>()) return r;
    return nullptr;
}

constexpr std::string_view kTap = "Tap:";

}  // namespace

// Entries are appended as they are read, so those before a bad entry stay in the lists.
bool ScriptedInput::parse(const std::string& script, std::string& error) {
    std::string spaced = script;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream words(spaced);
    std::string entry;
    while (words >> entry) {
        const auto at = entry.find('@');
        const std::string frames = at == std::string::npos ? "" : entry.substr(at + 1);
        const auto dash = frames.find('-');
        if (entry.starts_with(kTap) && at != std::string::npos) {
            Tap t{entry.substr(kTap.size(), at - kTap.size()), 0};
            for (char& c : t.element)
                if (c == '_') c = ' ';
            if (t.element.empty() || !frameNumber(frames, t.frame)) {
                error = "\"" + entry + "\" is not Tap:NAME@FRAME";
                return false;
            }
            taps_.push_back(t);
            continue;
        }
        Press p{};
        bool ok = at != std::string::npos && keyNamed(entry.substr(0, at), p.key);
        if (ok && dash == std::string::npos) {
            ok = frameNumber(frames, p.down);
            p.up = p.down + 1;
        } else if (ok) {
            // W@10-20 is stored as down 10, up 21.
            ok = frameNumber(frames.substr(0, dash), p.down) && frameNumber(frames.substr(dash + 1), p.up) &&
                 p.up >= p.down;
            ++p.up;  // released after the last frame it is held in
        }
        if (!ok) {
            error = "\"" + entry + "\" is not KEY@FRAME or KEY@FIRST-LAST";
            return false;
        }
        presses_.push_back(p);
    }
    return true;
}

void ScriptedInput::beforeFrame(long frame) const {
    for (const Press& p : presses_) {
        // Events go out in script order: with A@5 A@6, frame 6 gets the first release before the
        // second press.
        if (p.down == frame) engine::Input::injectKeyDown(p.key);
        if (p.up == frame) engine::Input::injectKeyUp(p.key);
    }
    // The element is looked up in the frame the tap is due, not while parsing, so it may appear
    // during the run.
    for (const Tap& t : taps_)
        if (t.frame == frame)
            if (engine::RectTransform* r = shownElement(t.element)) engine::Input::injectTap(r->screenRect().center());
}
