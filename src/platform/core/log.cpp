/*
 * Takes log lines through one write path and answers queries from a bounded ring in memory. One
 * mutex guards the ring, its counters and the file handle, so a query sees no half-written line.
 * Queries walk the ring from its oldest line through a shared visitor. While the ring is below its
 * limit, the oldest line sits at index 0, so appending at the back keeps the order.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cassert>

namespace kestrel {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (ring_.size() < limit_) {
        ring_.push_back({level, std::string(text)});
    } else {
        LogLine& oldest = ring_[head_];
        oldest.level = level;
        oldest.text.assign(text);
        head_ = (head_ + 1) % ring_.size();
        ++dropped_;
    }
    // The views needn't end in a null, so the precision bounds what is printed.
    if (echo_)
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    if (file_) {
        std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
        // Flushed per line, so lines already written survive a crash of the process.
        std::fflush(file_);
    }
}

template <class Visit>
bool Log::anyLine(Visit visit) const {
    for (size_t i = 0, n = ring_.size(); i < n; ++i)
        if (visit(ring_[(head_ + i) % n])) return true;
    return false;
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> ordered;
    ordered.reserve(ring_.size());
    // Returning false keeps the visit going to the newest line.
    anyLine([&](const LogLine& line) {
        ordered.push_back(line);
        return false;
    });
    return ordered;
}

void Log::keepNewest(size_t count) {
    if (ring_.size() <= count && head_ == 0) return;
    // Puts the oldest line first, so the excess can be cut from the front and a raised limit can
    // append. With head_ 2, [e, f, c, d] becomes [c, d, e, f]; keeping 3 then drops c.
    std::rotate(ring_.begin(), ring_.begin() + std::ptrdiff_t(head_), ring_.end());
    head_ = 0;
    if (ring_.size() > count) {
        dropped_ += ring_.size() - count;
        ring_.erase(ring_.begin(), ring_.end() - std::ptrdiff_t(count));
    }
}

void Log::setLineLimit(size_t limit) {
    assert(limit >= 1 && "Log::setLineLimit: keep at least one line");
    std::lock_guard lock(mutex_);
    keepNewest(limit);
    limit_ = limit;
}

size_t Log::lineLimit() const {
    std::lock_guard lock(mutex_);
    return limit_;
}

size_t Log::droppedLines() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

bool Log::contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return anyLine([&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return anyLine([&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

size_t Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t found = 0;
    anyLine([&](const LogLine& line) {
        found += line.level == level;
        return false;
    });
    return found;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    ring_.clear();
    head_ = 0;
    dropped_ = 0;
}

bool Log::openFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");  // the file holds the latest run
    if (!file) {
        // Logged before the lock is taken, because write() locks the same non-recursive mutex. A
        // file opened earlier stays in use.
        write(LogLevel::Error, "log: cannot open log file " + path);
        return false;
    }
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = file;
    return true;
}

}  // namespace kestrel
