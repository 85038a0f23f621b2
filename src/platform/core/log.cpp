#include "platform/core/log.h"

#include <algorithm>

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
    lines_.push_back({level, std::string(text)});
    if (echo_)
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    if (file_) {
        std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
        std::fflush(file_);
    }
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(text) != std::string::npos;
    });
}

size_t Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(lines_.begin(), lines_.end(),
                                [&](const LogLine& line) { return line.level == level; }));
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

bool Log::openFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");  // the file holds the latest run
    if (!file) {
        write(LogLevel::Error, "log: cannot open log file " + path);
        return false;
    }
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = file;
    return true;
}

}  // namespace kestrel
