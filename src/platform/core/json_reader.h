#pragma once
#ifndef KESTREL_BUILDING_PLATFORM
#error "json_reader.h is private to the platform: include platform/core/engine.h instead"
#endif
// Helpers for the platform's JSON readers (scene files, templates, the scene list): JSON paths
// (RFC 6901) and values quoted the way error lines show them. Platform-private: game code never
// sees nlohmann::json.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/escape.h"
#include "platform/core/status.h"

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
// any size or depth costs no more than its first few elements, and as each level writes at least
// one character, the recursion goes no deeper than `limit` levels whatever the value's depth.
inline void appendShown(const Json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            if (value.is_object())
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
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

// How deep arrays and objects may nest in any file the platform reads. Room for a scene's 200
// levels of child objects (two levels each, plus components and values), and well within what
// the library's recursive parts (dump, copies, comparisons) can take on any thread's stack.
constexpr int kMaxJsonDepth = 512;

// A file the parser refused: where (as the library counts: the line and the column of the last
// character read, or of the token's first character for a number out of range) and why.
struct JsonFault {
    size_t line = 1;
    size_t column = 0;
    std::string message;  // "syntax error while parsing ...", "number overflow parsing '1e400'"

    std::string place() const {
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
};

// Parses text into `out` and never throws: a syntax error, a number too large for a double or
// nesting deeper than kMaxJsonDepth gives a fault instead. `comments` allows // and /* */.
std::optional<JsonFault> readJson(std::string_view text, Json& out, bool comments = false);

// A value in `file` at JSON `path` that is wrong: "FILE: PATH: WHAT".
inline Status jsonFailure(const std::string& file, const std::string& path, std::string what) {
    return Status::failure(FailureKind::Malformed, {file, 0, 0, path}, std::move(what));
}

// Parses text; a fault gives "LABEL: not valid JSON: parse error at line L, column C: ..." (the
// library quotes the bad token, which may hold any byte of the file: the line is made printable).
inline Status parseJsonText(std::string_view text, const std::string& label, Json& out) {
    const std::optional<JsonFault> fault = readJson(text, out);
    if (!fault) return Status::success();
    return Status::failure(
        FailureKind::NotJson, {label, fault->line, fault->column, {}},
        "not valid JSON: parse error at " + fault->place() + ": " + fault->message);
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
