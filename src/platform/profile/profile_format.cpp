/*
 * Turns a list of profile entries into the bytes of a profile file and back, touching no file
 * itself. Writing builds the whole JSON payload first, because the header line in front carries
 * its length and checksum. Reading goes the other way in stages: the header and the payload's
 * length and checksum are settled before the JSON is parsed, and each entry is then checked field
 * by field. Both directions share one header formatter, so the reader accepts only a header line
 * the writer could have made. Problems inside an entry travel as a private exception that the
 * decoder turns into a failed status with an empty entry list.
 */
#include "platform/profile/profile_format.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "platform/core/escape.h"
#include "platform/core/json_reader.h"
#include "platform/profile/crc32.h"

namespace kestrel {

namespace {

// The platform's JSON parse: no exception for any text, and nesting kept shallow.
using json = Json;

constexpr std::string_view kMagic = "kestrel-profile";
// A real header is about 45 bytes; a first line longer than this is not one of ours.
constexpr size_t kMaxHeaderLength = 128;

// --- writing --------------------------------------------------------------------------------

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t plainFrom = 0;  // copied in runs: most text needs no escape at all
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so bytes from 0x80 up compare as large values and are copied as they stand; as
        // a signed char they would be negative and be taken for control characters. The caller has
        // to have checked that they form valid UTF-8.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Flushes the plain run that ends just before this byte, then starts the next run after
        // it, so the byte itself appears only in its escaped form.
        out.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    // The run after the last escape, or the whole text when nothing needed one.
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    out += '"';
}

// Two lowercase digits for each byte, high half first: the bytes ff 41 become "ff41". parseHex
// reverses this.
void appendHex(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    out += '"';
}

// `name` when the text is valid UTF-8, else `name` + "Hex" with the bytes in hex.
void appendTextField(std::string& out, std::string_view name, std::string_view text) {
    // The name's closing quote is left to the branches below, so that Hex can still be added
    // inside it.
    out += '"';
    out += name;
    if (isValidUtf8(text)) {
        out += "\": ";
        appendJsonString(out, text);
    } else {
        out += "Hex\": ";
        appendHex(out, text);
    }
}

// Without a precision argument, to_chars picks the shortest text that reads back to the same
// float. Such text is far shorter than the buffer.
std::string floatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// Used for writing and, in checkFrame, for comparing, so any change here changes which files are
// accepted. Even with a 20-digit length the line is 59 characters, well inside the buffer.
std::string formatHeader(std::uint32_t checksum, size_t length) {
    char header[kMaxHeaderLength];
    std::snprintf(header, sizeof header, "%.*s %d crc32=%08x bytes=%zu", int(kMagic.size()),
                  kMagic.data(), kProfileFormatVersion, unsigned(checksum), length);
    return header;
}

// --- reading --------------------------------------------------------------------------------

// Thrown inside decodeProfile only, caught there: a bad entry ends the decode.
struct PayloadFault {
    // A path into the payload such as entries[3].int; `what` continues the sentence after it, as
    // in "is not a 32-bit integer".
    std::string where;
    std::string what;
};

// Takes digits of either case. On failure `out` may already hold the pairs before the bad one, so
// it is of use only when this returns true.
bool parseHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // The end check matters as much as the error code: for "4g" from_chars succeeds with 4 but
        // stops after one character.
        if (ec != std::errc() || end != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

// Reads the text field `name` (or its hex twin) of an entry; false when neither is present.
bool readTextField(const json& entry, const std::string& name, const std::string& where,
                   std::string& out) {
    auto plain = entry.find(name);
    auto hex = entry.find(name + "Hex");
    // With both forms present there is no telling which one is meant, so neither is preferred.
    if (plain != entry.end() && hex != entry.end())
        throw PayloadFault{where, "has both \"" + name + "\" and \"" + name + "Hex\""};
    if (plain != entry.end()) {
        if (!plain->is_string()) throw PayloadFault{where + "." + name, "is not a string"};
        out = plain->get<std::string>();
        return true;
    }
    if (hex != entry.end()) {
        if (!hex->is_string() || !parseHex(hex->get<std::string>(), out))
            throw PayloadFault{where + "." + name + "Hex", "is not a string of hex byte pairs"};
        return true;
    }
    return false;
}

ProfileEntry readEntry(const json& item, const std::string& where) {
    if (!item.is_object()) throw PayloadFault{where, "is not an object"};
    // Unknown fields are refused rather than skipped, since a skipped one would be lost at the
    // next save.
    for (const auto& field : item.items()) {
        const std::string& name = field.key();
        if (name != "key" && name != "keyHex" && name != "int" && name != "float" &&
            name != "string" && name != "stringHex")
            throw PayloadFault{where + "." + name, "is not a known field"};
    }
    ProfileEntry entry;
    if (!readTextField(item, "key", where, entry.key)) throw PayloadFault{where, "has no \"key\""};

    const bool isInt = item.contains("int");
    const bool isFloat = item.contains("float");
    // The two string forms count as one here; an entry that has both passes the count below and is
    // refused by readTextField.
    const bool isString = item.contains("string") || item.contains("stringHex");
    if (int(isInt) + int(isFloat) + int(isString) != 1)
        throw PayloadFault{where, "needs exactly one of \"int\", \"float\", \"string\""};

    if (isInt) {
        entry.type = ProfileValueType::Int;
        const json& value = item["int"];
        bool inRange = false;
        // The unsigned test has to come first, because is_number_integer is true for unsigned
        // values too. Read as signed, 18446744073709551615 would turn into -1 and pass the range
        // check. Fractions such as 350.0 and values that are no number match neither branch and
        // leave inRange false.
        if (value.is_number_unsigned()) {
            inRange = value.get<std::uint64_t>() <=
                      std::uint64_t(std::numeric_limits<std::int32_t>::max());
        } else if (value.is_number_integer()) {
            const std::int64_t v = value.get<std::int64_t>();
            inRange = v >= std::numeric_limits<std::int32_t>::min() &&
                      v <= std::numeric_limits<std::int32_t>::max();
        }
        if (!inRange) throw PayloadFault{where + ".int", "is not a 32-bit integer"};
        entry.intValue = static_cast<int>(value.get<std::int64_t>());
    } else if (isFloat) {
        entry.type = ProfileValueType::Float;
        const json& value = item["float"];
        if (!value.is_string()) throw PayloadFault{where + ".float", "is not a string"};
        const std::string& text = value.get_ref<const std::string&>();
        const char* last = text.data() + text.size();
        auto [end, ec] = std::from_chars(text.data(), last, entry.floatValue);
        // The whole text must be used up, so "1.5x" is refused, and so is a number beyond the
        // range of a float, such as "1e999".
        if (text.empty() || ec != std::errc() || end != last)
            throw PayloadFault{where + ".float", "is not a 32-bit float"};
    } else {
        entry.type = ProfileValueType::String;
        // The result can be ignored: isString has already shown that one of the two forms is
        // present.
        readTextField(item, "string", where, entry.stringValue);
    }
    return entry;
}

// Keys and field names from the file may hold any byte; the log line stays one line.
Status fail(const std::string& problem) {
    return Status::failure(FailureKind::Malformed, {}, problem);
}

// Checks the header line; on success `payload` is the bytes it vouches for.
Status checkFrame(std::string_view text, std::string_view& payload) {
    if (text.empty()) return fail("is empty");
    const size_t newline = text.find('\n');
    if (newline == std::string_view::npos || newline > kMaxHeaderLength) {
        // Compares only as many bytes as both sides have. A file holding just "kestrel-pro"
        // matches the start of the magic and is reported as truncated, while "hello" is reported
        // as no profile at all.
        const std::string_view start = text.substr(0, std::min(text.size(), kMagic.size()));
        if (newline == std::string_view::npos && text.size() <= kMaxHeaderLength &&
            kMagic.substr(0, start.size()) == start)
            return fail("is truncated (it ends inside its header line)");
        return fail("is not a profile file (no \"kestrel-profile\" header line)");
    }
    const std::string_view header = text.substr(0, newline);
    // The space is part of the comparison, so a longer first word such as "kestrel-profiles" does
    // not pass.
    if (header.substr(0, kMagic.size() + 1) != std::string(kMagic) + ' ')
        return fail("is not a profile file (no \"kestrel-profile\" header line)");

    // Fields are read leniently and then the line must equal the one the writer would make from
    // them, so no stray sign, space or leading zero slips through.
    const char* cursor = header.data() + kMagic.size() + 1;
    const char* const last = header.data() + header.size();
    int version = 0;
    auto parsed = std::from_chars(cursor, last, version);
    if (parsed.ec != std::errc()) return fail("has a damaged header line");
    // Judged before the remaining fields, so a file of another version is reported as that and not
    // as damaged, even if the rest of its header looks different.
    if (version != kProfileFormatVersion)
        return fail("has format version " + std::to_string(version) + ", which this build (" +
                    std::to_string(kProfileFormatVersion) + ") cannot read");
    cursor = parsed.ptr;
    std::uint32_t checksum = 0;
    size_t length = 0;
    // Matches the label at the cursor, reads the number after it and moves the cursor past both,
    // so the calls must follow the order of the fields in the line. A number too large for `value`
    // fails as well.
    auto field = [&](std::string_view label, auto& value, int base) {
        if (std::string_view(cursor, size_t(last - cursor)).substr(0, label.size()) != label)
            return false;
        cursor += label.size();
        auto result = std::from_chars(cursor, last, value, base);
        cursor = result.ptr;
        return result.ec == std::errc();
    };
    // Rebuilding the line also catches what the field reads let through: uppercase checksum
    // digits, or text after the length such as the carriage return left by a line-ending
    // conversion.
    if (!field(" crc32=", checksum, 16) || !field(" bytes=", length, 10) ||
        header != formatHeader(checksum, length))
        return fail("has a damaged header line");
    payload = text.substr(newline + 1);
    // Length comes before checksum, so a cut or extended file gets the more exact message; either
    // would fail the checksum too.
    if (payload.size() < length)
        return fail("is truncated (" + std::to_string(payload.size()) + " of " +
                    std::to_string(length) + " payload bytes)");
    if (payload.size() > length)
        return fail("has " + std::to_string(payload.size() - length) + " stray byte" +
                    (payload.size() - length == 1 ? "" : "s") + " after its end");
    const std::uint32_t actual = crc32(payload);
    if (actual != checksum) {
        char detail[64];
        std::snprintf(detail, sizeof detail, " (stored %08x, contents give %08x)", checksum,
                      unsigned(actual));
        return fail(std::string("fails its checksum: it was damaged or edited by hand") + detail);
    }
    return Status::success();
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // Plain ASCII, by far the usual case, is passed over eight bytes at a time.
        std::uint64_t eight = 0;
        // A byte outside ASCII has its top bit set, so one mask tests all eight in any byte order.
        // The copy through memcpy allows any alignment. A block that fails the test, or a tail
        // under eight bytes, goes on one sequence at a time below.
        if (n - i >= 8 && (std::memcpy(&eight, text.data() + i, 8), (eight & kHighBits) == 0)) {
            i += 8;
            continue;
        }
        char32_t codePoint = 0;
        const size_t length = utf8SequenceAt(text, i, codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string profileHeader(std::string_view payload) {
    return formatHeader(crc32(payload), payload.size());
}

std::string encodeProfile(const std::vector<ProfileEntry>& entries) {
    std::string payload = "{\n  \"entries\": [";
    bool first = true;
    for (const ProfileEntry& entry : entries) {
        payload += first ? "\n    {" : ",\n    {";
        first = false;
        appendTextField(payload, "key", entry.key);
        switch (entry.type) {
            case ProfileValueType::Int:
                payload += ", \"int\": " + std::to_string(entry.intValue);
                break;
            case ProfileValueType::Float:
                payload += ", \"float\": \"" + floatText(entry.floatValue) + '"';
                break;
            case ProfileValueType::String:
                payload += ", ";
                appendTextField(payload, "string", entry.stringValue);
                break;
        }
        payload += '}';
    }
    // An empty list closes on the same line, giving "entries": [] and a payload of 20 bytes.
    payload += first ? "]\n}\n" : "\n  ]\n}\n";
    return profileHeader(payload) + '\n' + payload;
}

Status decodeProfile(std::string_view text, std::vector<ProfileEntry>& entries) {
    entries.clear();
    std::string_view payload;
    Status frame = checkFrame(text, payload);
    if (!frame) return frame;

    try {
        json root;
        if (std::optional<JsonFault> fault = readJson(payload, root)) {
            entries.clear();
            return fail("has a payload that is not valid JSON (payload " + fault->place() + ": " +
                        fault->message + ")");
        }
        // The order of the tests matters: contains runs before the lookup, since indexing a
        // missing name on a non-const object would insert it.
        if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array())
            throw PayloadFault{"the top level", "is not an object with an \"entries\" array"};
        // Maps each decoded key to the index where it first appeared, so the message for a repeat
        // can name both entries.
        std::map<std::string, size_t, std::less<>> seen;
        const json& items = root["entries"];
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string where = "entries[" + std::to_string(i) + "]";
            ProfileEntry entry = readEntry(items[i], where);
            // Compares decoded bytes, so "key": "ab" and "keyHex": "6162" count as the same key.
            auto [it, fresh] = seen.emplace(entry.key, i);
            if (!fresh)
                throw PayloadFault{
                    where, "repeats the key of entries[" + std::to_string(it->second) + "]"};
            entries.push_back(std::move(entry));
        }
    } catch (const PayloadFault& fault) {
        // Entries before the bad one have already been added; clearing them keeps a caller from
        // taking part of a profile for the whole.
        entries.clear();
        return fail("is malformed at " + fault.where + ": " + fault.what);
    } catch (const json::exception& e) {
        // This handler must stay ahead of the std::exception one, which is its base class and
        // would otherwise take these errors too.
        entries.clear();
        return fail(std::string("has a payload that is not valid JSON (") + e.what() + ")");
    } catch (const std::exception& e) {
        entries.clear();
        return fail(std::string("could not be decoded (") + e.what() + ")");
    }
    return Status::success();
}

}  // namespace kestrel
