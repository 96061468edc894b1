/*
 * Filters diagnostic lines by severity and hands those that pass to stderr and to the open
 * captures. The threshold, the echo switch and the list of captures sit in one process-wide state.
 * Captures register a raw pointer to themselves when built and take it out when destroyed, so
 * writing can append straight into them.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    LogLevel level = LogLevel::Info;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

LogState& state() {
    // Built on first use, so logging from another static's constructor already finds it ready.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "[debug] ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // At threshold Warning (2), Info (1) is dropped and Error (3) passes. The second test also
    // stops a line written at level Off itself, which the comparison alone would let through.
    if (level < s.level || s.level == LogLevel::Off) return;
    // A string_view need not end in a null, so the length goes in as the precision.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Log::setLevel(LogLevel level) { state().level = level; }
LogLevel Log::level() { return state().level; }
void Log::setEcho(bool echo) { state().echo = echo; }

// Matching is exact and case-sensitive; on failure `out` keeps its old value.
bool Log::parseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto& [n, l] : names) {
        if (n == name) {
            out = l;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = state().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::count(std::string_view text) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
