#include "platform/core/json_reader.h"

namespace kestrel {
namespace {

// Line and column as the library counts them: the column is the number of characters read on
// the line, so the first character of a line is column 1 once read.
JsonFault faultAt(std::string_view text, size_t offset, std::string message) {
    JsonFault fault;
    fault.message = std::move(message);
    size_t lineStart = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++fault.line;
            lineStart = i + 1;
        }
    fault.column = offset - lineStart;
    return fault;
}

// The library quotes the token it stopped at, which may be a whole unclosed comment or string of
// any length: the quote is cut to the length every error line shows a value at.
std::string withShortQuote(std::string message) {
    constexpr size_t kMax = 40;
    for (std::string_view opening : {"last read: '", "parsing '"}) {
        const size_t start = message.find(opening);
        if (start == std::string::npos) continue;
        const size_t from = start + opening.size();
        size_t end = message.rfind("'; expected ");
        if (end == std::string::npos || end < from) end = message.rfind('\'');
        if (end == std::string::npos || end < from || end - from <= kMax) continue;
        message.replace(from, end - from, message.substr(from, kMax - 3) + "...");
    }
    return message;
}

// Finds the first bracket that opens level kMaxJsonDepth + 1, in one pass and without recursion,
// so that nothing deeper ever reaches the library's recursive parts (dump, comparisons) or the
// readers. Strings and, when allowed, comments are skipped; everything else is left to the parser.
std::optional<JsonFault> tooDeep(std::string_view text, bool comments) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size());
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return faultAt(text, i + 1,
                               "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Replays a refused parse to learn where it failed: the library's exceptions carry the line and
// column for syntax errors only, and only inside their text.
class FaultLocator final : public nlohmann::json_sax<Json> {
public:
    explicit FaultLocator(std::string_view text) : text_(text) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override {
        std::string message = withoutTag(error.what());
        size_t offset = position;
        if (message.rfind("parse error", 0) == 0) {
            // "parse error at line 1, column 14: syntax error ..." : the place is kept apart.
            if (const size_t colon = message.find(": "); colon != std::string::npos)
                message.erase(0, colon + 2);
        } else if (lastToken.size() <= position) {
            // A number out of range: point at its first character.
            offset = position - lastToken.size() + 1;
        }
        fault = faultAt(text_, offset, withShortQuote(std::move(message)));
        return false;
    }

    std::optional<JsonFault> fault;

private:
    // "[json.exception.parse_error.101] parse error ..." -> "parse error ...".
    static std::string withoutTag(std::string what) {
        if (size_t end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != what.npos)
            what.erase(0, end + 2);
        return what;
    }

    std::string_view text_;
};

}  // namespace

std::optional<JsonFault> readJson(std::string_view text, Json& out, bool comments) {
    if (std::optional<JsonFault> fault = tooDeep(text, comments)) return fault;
    try {
        out = Json::parse(text, nullptr, /*allow_exceptions=*/true, comments);
        return std::nullopt;
    } catch (const Json::exception& error) {
        FaultLocator locator(text);
        Json::sax_parse(text, &locator, Json::input_format_t::json, /*strict=*/true, comments);
        if (locator.fault) return locator.fault;
        return JsonFault{1, 0, withShortQuote(error.what())};
    }
}

}  // namespace kestrel
