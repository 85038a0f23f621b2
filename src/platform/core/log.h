#pragma once
// The engine's diagnostic log. Lines are never shown to the player: they go to stderr, to the
// log file in the user's data folder while the game runs, and into memory so that tests and the
// runner's --dump can read them back.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Every line written so far, oldest first. Thread-safe snapshot.
    std::vector<LogLine> lines() const;
    // True when some line of the level contains the text (tests ask this most).
    bool contains(std::string_view text, LogLevel level) const;
    bool contains(std::string_view text) const;
    // Number of lines at the level (all levels when none is named).
    size_t count(LogLevel level) const;
    void clear();

    // stderr is on by default; tests turn it off to keep their output readable.
    void setEcho(bool echo) { echo_ = echo; }
    // Writes every later line to the file, replacing what an earlier run left there; false (and
    // one error line) when it can't be opened.
    bool openFile(const std::string& path);

private:
    mutable std::mutex mutex_;  // lines also arrive from the background scene parser
    std::vector<LogLine> lines_;
    bool echo_ = true;
    std::FILE* file_ = nullptr;
};

}  // namespace kestrel
