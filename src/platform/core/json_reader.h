#pragma once
#ifndef KESTREL_BUILDING_PLATFORM
#error "json_reader.h is private to the platform: include platform/core/engine.h instead"
#endif
// Helpers for the platform's JSON readers (scene files, templates, the scene list): JSON paths
// (RFC 6901) and values quoted the way error lines show them. Platform-private: game code never
// sees nlohmann::json.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kestrel {

// File order, so that the first fault a reader reports is the first one in the file.
using Json = nlohmann::ordered_json;

// "/objects" + "2" → "/objects/2". '~' and '/' inside a key are escaped ("~0", "~1") so that the
// path reads back unambiguously.
inline std::string jsonChild(const std::string& path, std::string_view key) {
    std::string out = path + '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

inline std::string jsonChild(const std::string& path, size_t index) {
    return path + '/' + std::to_string(index);
}

// The place in an error line: the path, or "top level" for the whole document.
inline std::string jsonPlace(const std::string& path) {
    return path.empty() ? "top level" : path;
}

namespace detail {
// Compact JSON, as dump() writes it, that stops once `limit` characters are written: a value of
// any size or depth costs no more than its first few elements.
inline void appendShown(const Json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            if (value.is_object()) out += Json(it.key()).dump() + ':';
            appendShown(*it, out, limit);
        }
        out += value.is_array() ? ']' : '}';
        return;
    }
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace detail

// The value as it appears in the file, short enough for one log line.
inline std::string jsonShown(const Json& value) {
    constexpr size_t kMax = 40;
    std::string text;
    detail::appendShown(value, text, kMax);
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
}

// Parses text; a fault gives "LABEL: not valid JSON: parse error at line L, column C: ...".
inline bool parseJsonText(std::string_view text, const std::string& label, Json& out,
                          std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& fault) {
        std::string message = fault.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest names the place.
        if (size_t end = message.find("] ");
            message.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            message.erase(0, end + 2);
        error = label + ": not valid JSON: " + message;
        return false;
    }
}

// The whole file; false when it can't be opened or read.
inline bool readTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(buffer).str();
    return true;
}

}  // namespace kestrel
