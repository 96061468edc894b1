#pragma once
// The one engine logger. Game diagnostics are plain lines written here; they have no other effect.
// Lines go to stderr (unless switched off) and to any capture that is open, so tests can assert on them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Lines below this level are dropped before they reach stderr or a capture. Off silences everything.
    static void setLevel(LogLevel level);
    static LogLevel level();
    // Parses "debug", "info", "warning", "error", "off"; false for anything else.
    static bool parseLevel(std::string_view name, LogLevel& out);
    // Stops printing to stderr without affecting captures (tests keep stderr quiet this way).
    static void setEcho(bool echo);
};

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines whose text equals `text` exactly.
    int count(std::string_view text) const;
    // True when some line contains `fragment`.
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
