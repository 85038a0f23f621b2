#pragma once
// The engine's diagnostic log. Lines are never shown to the player: they go to stderr, to the
// log file in the user's data folder while the game runs, and into memory so that tests and the
// runner's --dump can read them back. Memory keeps only the newest lines (10,000 by default), so
// a long run that logs every frame stays bounded; the file and stderr get every line.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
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

    static constexpr size_t kDefaultLineLimit = 10000;

    // The lines kept in memory, oldest first. Thread-safe snapshot.
    std::vector<LogLine> lines() const;
    // How many lines memory keeps [Limits: >= 1]; lowering it drops the oldest at once.
    void setLineLimit(size_t limit);
    size_t lineLimit() const;
    // Lines that fell out of memory to make room for newer ones, since the start or clear().
    size_t droppedLines() const;
    // True when some line of the level contains the text (tests ask this most).
    bool contains(std::string_view text, LogLevel level) const;
    bool contains(std::string_view text) const;
    // Number of kept lines at the level.
    size_t count(LogLevel level) const;
    // Forgets the kept lines and the dropped count.
    void clear();

    // stderr is on by default; tests turn it off to keep their output readable.
    void setEcho(bool echo) { echo_ = echo; }
    // Writes every later line to the file, replacing what an earlier run left there; false (and
    // one error line) when it can't be opened.
    bool openFile(const std::string& path);

private:
    // Visits the kept lines oldest first until visit returns true; returns whether it did. The
    // caller holds the mutex.
    template <class Visit>
    bool anyLine(Visit visit) const;
    void keepNewest(size_t count);  // caller holds the mutex

    mutable std::mutex mutex_;  // lines also arrive from the background scene parser
    // A ring: once full, the oldest line (at head_) is overwritten, reusing its text's memory.
    std::vector<LogLine> ring_;
    size_t head_ = 0;
    size_t limit_ = kDefaultLineLimit;
    size_t dropped_ = 0;
    bool echo_ = true;
    std::FILE* file_ = nullptr;
};

// A fault that a component meets every frame (a missing reference, a value it refuses) is worth
// one line, not one a frame. Keep a LogOnce beside the check and write through it: the first
// call writes, later ones do nothing until reset() (the fault went away, so its return is news).
// `text` is a string or a function returning one; a function is called only when it writes, so
// a fault met every frame builds no text.
class LogOnce {
public:
    template <class Text>
    void info(Log& log, Text&& text) {
        write(log, LogLevel::Info, text);
    }
    template <class Text>
    void warning(Log& log, Text&& text) {
        write(log, LogLevel::Warning, text);
    }
    template <class Text>
    void error(Log& log, Text&& text) {
        write(log, LogLevel::Error, text);
    }
    bool said() const { return said_; }
    void reset() { said_ = false; }

private:
    template <class Text>
    void write(Log& log, LogLevel level, Text& text) {
        if (said_) return;
        said_ = true;
        if constexpr (std::is_invocable_v<Text&>)
            log.write(level, text());
        else
            log.write(level, text);
    }
    bool said_ = false;
};

}  // namespace kestrel
