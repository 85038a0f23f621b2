/*
 * Writes a run to a line-based text recording and reads one back into a Recording for replay. On
 * the way out, open() writes the header, writeFrame() adds one frame line with its changed values,
 * and finish() closes the file with a frame count. On the way in, readRecording() goes through the
 * same records with a LineReader, first in a header state and then, after the start line, in a
 * frame state. The two halves must agree on tags, token order and number forms, so a change to one
 * needs the matching change in the other. Control names are written once and then referred to by
 * small ids, which the writer hands out and the reader maps back.
 */
#include "platform/app/recording.h"

#include "platform/adsdk/ad_types.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kestrel {
namespace {

// Texts travel as hex bytes, so names and values with spaces, newlines or any byte at all keep
// the one-record-a-line shape.
std::string hex(const std::string& text) {
    // An empty text would leave no token at all, and the reader, which splits on spaces, would
    // take the next field in its place. The dash can't be confused with real content: a text
    // holding a single dash is written "2d", and "a b" becomes "612062".
    if (text.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes lower-case digits only, the form hex() writes; -1 marks any other character.
int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes hex(). Gives nothing for an odd number of digits or a character that is not a hex digit,
// so a damaged text stops the read instead of arriving altered.
std::optional<std::string> unhex(const std::string& token) {
    if (token == "-") return std::string();
    if (token.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(token.size() / 2);
    for (size_t i = 0; i < token.size(); i += 2) {
        const int high = nibble(token[i]), low = nibble(token[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
    }
    return out;
}

// The %a form spells out the binary digits, so strtof and strtod read back the very same value. A
// float passed here widens to double without loss.
std::string hexFloat(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// Pads with leading zeros to the full width, because LineReader::hash() refuses a token of any
// other length.
std::string hash16(uint64_t value) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
    return buffer;
}

// Reads the tokens of one line, in order, and remembers the first thing that did not fit.
class LineReader {
public:
    // Each read method returns false on failure, so a caller can chain them with && and stop at
    // the first bad token. The message of that first failure is kept for problem().
    explicit LineReader(const std::string& line) : in_(line) {}

    // Checks a fixed tag such as "axes" or "digest". These act as checkpoints inside a long frame
    // line: a wrong count before one is reported there rather than being read as other fields.
    bool word(const char* expected) {
        std::string token;
        if (!(in_ >> token) || token != expected)
            return fail(std::string("expected '") + expected + "'");
        return true;
    }
    bool token(std::string& out) {
        if (!(in_ >> out)) return fail("a record is cut short");
        return true;
    }
    bool text(std::string& out) {
        std::string token;
        std::optional<std::string> decoded;
        if (!(in_ >> token) || !(decoded = unhex(token))) return fail("expected a hex text");
        out = *decoded;
        return true;
    }
    template <class Number>
    bool number(Number& out) {
        std::string token;
        if (!(in_ >> token)) return fail("a number is missing");
        // The strto functions set errno on failure but don't clear it on success, so an old value
        // left here would reject a good number.
        errno = 0;
        char* end = nullptr;
        if constexpr (std::is_floating_point_v<Number>) {
            // A float read as a double and then rounded could land on its neighbour.
            if constexpr (std::is_same_v<Number, float>)
                out = std::strtof(token.c_str(), &end);
            else
                out = std::strtod(token.c_str(), &end);
            // A value below the normal range (a mouse's last sliver of motion) reads back
            // exactly, though the C library calls it an underflow; only an overflow is wrong.
            if (errno == ERANGE && std::isfinite(out)) errno = 0;
        } else if constexpr (std::is_signed_v<Number>) {
            // Parsed wide and then narrowed, so a value too big for the target shows up as a
            // difference. For a 32-bit int, 3000000000 comes back as -1294967296, which doesn't
            // match and is treated as out of range.
            const long long parsed = std::strtoll(token.c_str(), &end, 10);
            out = Number(parsed);
            if (parsed != (long long)out) errno = ERANGE;
        } else {
            const unsigned long long parsed = std::strtoull(token.c_str(), &end, 10);
            out = Number(parsed);
        }
        // The end pointer must reach the end of the token, so "12x" is refused rather than read as
        // 12. The message quotes at most 40 characters, which keeps the error to a short line even
        // for a damaged file.
        if (errno || end != token.c_str() + token.size()) {
            std::string why = "\"";
            why += token.substr(0, 40);
            why += "\" is not a number";
            return fail(std::move(why));
        }
        return true;
    }
    bool hash(uint64_t& out) {
        std::string token;
        if (!(in_ >> token) || token.size() != 16) return fail("expected a 16-digit hash");
        char* end = nullptr;
        out = std::strtoull(token.c_str(), &end, 16);
        if (end != token.c_str() + 16) return fail("expected a 16-digit hash");
        return true;
    }
    // Called once a record's fields are read: a leftover token means the line holds more than this
    // reader understands, so it is an error and not ignored.
    bool done() {
        std::string extra;
        if (in_ >> extra) return fail("unexpected \"" + extra.substr(0, 40) + "\" at the end");
        return true;
    }
    const std::string& problem() const { return problem_; }

private:
    // Keeps the earliest message, since later ones would only be consequences of it. Returning
    // false lets callers write "return fail(...)".
    bool fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
        return false;
    }
    std::istringstream in_;
    std::string problem_;
};

// Reads what runValueRecord() writes after the name: a one-letter kind, then the value. The kind
// decides which type the variant holds, so a bool comes back as a bool and not as the int 1. An
// unknown kind returns false without a message, and readRecording() then reports "malformed".
bool readRunValue(LineReader& line, RunValue& value) {
    std::string kind;
    if (!line.text(value.name) || !line.token(kind)) return false;
    if (kind == "b" || kind == "i") {
        int number = 0;
        if (!line.number(number)) return false;
        if (kind == "b")
            value.value = number != 0;
        else
            value.value = number;
    } else if (kind == "f") {
        float number = 0;
        if (!line.number(number)) return false;
        value.value = number;
    } else if (kind == "s") {
        std::string text;
        if (!line.text(text)) return false;
        value.value = text;
    } else {
        return false;
    }
    return true;
}

// Gives the kind and value part of a value line, such as "i 3", "b 1" or "s 612062". The letters
// must stay in step with readRunValue().
std::string runValueRecord(const RunValue& value) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return std::string("b ") + (v ? "1" : "0");
            else if constexpr (std::is_same_v<V, int>)
                return "i " + std::to_string(v);
            else if constexpr (std::is_same_v<V, float>)
                return "f " + hexFloat(v);
            else
                return "s " + hex(v);
        },
        value.value);
}

}  // namespace

std::string buildIdentity() {
#if defined(__clang__)
    // Tested before __GNUC__ because clang defines that macro too and would otherwise be recorded
    // as gcc.
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "gcc " __VERSION__;
#else
    return "an unknown compiler";
#endif
}

// Reduces the live digest to plain values that can be stored in a recording and compared with ==.
RecordedDigest recordedDigest(const StateDigest& digest) {
    return {digest.positions.value(), digest.hitPoints.value(), digest.runState.value(),
            digest.gameTime, digest.timeScale};
}

// Stops at the first line that doesn't fit and returns nothing, so a caller never gets a recording
// with a bad record skipped. A file that merely ends early, after its start line, is still
// returned, with `cut` set.
std::optional<Recording> readRecording(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    Recording recording;
    // Maps the file's own name ids to Name values. It is filled by name records, so a frame may
    // only use ids defined on earlier lines.
    std::map<int, Name> names;
    std::string text;
    long lineNumber = 0;
    bool started = false, ended = false, sawContent = false;
    // Puts the path and the current line number before the reason; returning nullopt lets each
    // failure be a single return statement.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        if (lineNumber == 1) {
            // The first line has to match exactly. When only the prefix fits, the message speaks
            // of another format version, which tells an incompatible recording from a file of some
            // other kind.
            if (text != "kestrel-recording " + std::to_string(kRecordingVersion))
                return fail(text.rfind("kestrel-recording ", 0) == 0
                                ? "a recording of another format version (this game reads " +
                                      std::to_string(kRecordingVersion) + ")"
                                : "not a kestrel recording");
            continue;
        }
        if (ended) return fail("a record after the end line");
        // A file cut mid-write ends in a line with no newline: its whole lines still replay.
        if (in.eof()) {
            recording.cut = true;
            break;
        }
        // The kind is read from a separate stream to choose the branch; the LineReader then starts
        // from the beginning of the line and steps over the same word. A blank line has an empty
        // kind and ends up as an unknown record.
        std::istringstream peek(text);
        std::string kind;
        peek >> kind;
        LineReader line(text);
        bool ok = line.word(kind.c_str());
        // Header records may come in any order before the start line. Each branch only adds to
        // `ok`; the check at the end of the loop turns a false into an error, so an entry pushed
        // after a failed read is discarded with the whole recording.
        if (!started) {
            if (kind == "seed")
                ok = ok && line.number(recording.seed);
            else if (kind == "build")
                ok = ok && line.text(recording.build);
            else if (kind == "scene")
                ok = ok && line.text(recording.scene);
            else if (kind == "size")
                ok = ok && line.number(recording.width) && line.number(recording.height);
            else if (kind == "touch") {
                int touch = 0, finger = 0;
                ok = ok && line.number(touch) && line.number(finger);
                recording.touchControls = touch != 0;
                recording.mouseIsFinger = finger != 0;
            } else if (kind == "ads") {
                ok = ok && line.text(recording.ads);
                std::string refused;
                // The settings are parsed here just to see whether they are accepted, so a refusal
                // names the line of the file. The recording keeps the text itself.
                if (ok && !parseAdsOption(recording.ads, refused))
                    return fail("ads: " + refused +
                                " (this build does not read the recorded "
                                "ads' settings)");
            } else if (kind == "run-value") {
                std::pair<std::string, std::string> value;
                ok = ok && line.text(value.first) && line.text(value.second);
                recording.runValues.push_back(value);
            } else if (kind == "profile-int" || kind == "profile-float" ||
                       kind == "profile-string") {
                ProfileEntry entry;
                ok = ok && line.text(entry.key);
                if (kind == "profile-int") {
                    entry.type = ProfileValueType::Int;
                    ok = ok && line.number(entry.intValue);
                } else if (kind == "profile-float") {
                    entry.type = ProfileValueType::Float;
                    ok = ok && line.number(entry.floatValue);
                } else {
                    entry.type = ProfileValueType::String;
                    ok = ok && line.text(entry.stringValue);
                }
                recording.profile.push_back(entry);
            } else if (kind == "content") {
                size_t files = 0;
                ok = ok && line.hash(recording.contentHash) && line.number(files);
                sawContent = true;
            } else if (kind == "content-file") {
                std::pair<std::string, uint64_t> file;
                ok = ok && line.text(file.first) && line.hash(file.second);
                recording.contentFiles.push_back(file);
            } else if (kind == "start") {
                // Without a content record the content hash would stay at its default of 0, which
                // a reader of the result could not tell from a recorded hash.
                if (!sawContent) return fail("the header names no content version");
                started = true;
            } else {
                return fail("unknown header record \"" + kind.substr(0, 40) + "\"");
            }
        } else if (kind == "name") {
            int id = 0;
            std::string name;
            ok = ok && line.number(id) && line.text(name);
            // The id is trusted only when the whole record was read; a failed one must not put an
            // entry under id 0.
            if (ok) names[id] = Name(name);
        } else if (kind == "frame") {
            long number = 0;
            RecordedFrame frame;
            ok = ok && line.number(number);
            // Frames are numbered from 0 without gaps, so the number must equal the count read so
            // far. After frames 0 to 4 the next must be 5; a lost or doubled line is caught here
            // instead of shifting all later input by a frame.
            if (ok && number != long(recording.frames.size()))
                return fail("frame " + std::to_string(number) + " where frame " +
                            std::to_string(recording.frames.size()) + " belongs");
            // Reads an id and looks up its Name. An id with no earlier name record returns false
            // without a message, which comes out as "malformed".
            auto named = [&](Name& out) {
                int id = 0;
                if (!line.number(id)) return false;
                auto found = names.find(id);
                if (found == names.end()) return false;
                out = found->second;
                return true;
            };
            size_t count = 0;
            ok = ok && line.number(frame.delta) && line.word("axes") && line.number(count);
            // The loop stops as soon as a read fails, so a count larger than the line's contents
            // ends at the first missing token and not after that many rounds.
            for (size_t i = 0; ok && i < count; ++i) {
                Name name;
                float value = 0;
                ok = named(name) && line.number(value);
                if (ok) frame.input.setAxis(name, value);
            }
            ok = ok && line.word("motion") && line.number(count);
            for (size_t i = 0; ok && i < count; ++i) {
                Name name;
                float value = 0;
                ok = named(name) && line.number(value);
                if (ok) frame.input.addMotion(name, value);
            }
            ok = ok && line.word("buttons") && line.number(count);
            for (size_t i = 0; ok && i < count; ++i) {
                Name name;
                ok = named(name);
                if (ok) frame.input.holdButton(name);
            }
            uint32_t keys = 0;
            PointerState pointer;
            int present = 0, pressed = 0;
            ok = ok && line.word("keys") && line.number(keys) && line.word("pointer") &&
                 line.number(present) && line.number(pointer.x) && line.number(pointer.y) &&
                 line.number(pressed);
            // The held keys travel as a bit mask in which bit n stands for Key(n): a mask of 5
            // holds Key(0) and Key(2).
            for (unsigned bit = 0; ok && bit < 32; ++bit)
                if (keys & (1u << bit)) frame.input.holdKey(Key(bit));
            pointer.present = present != 0;
            pointer.pressed = pressed != 0;
            // The position and pressed fields are in the line even with no pointer present and
            // have to be read to reach the digest, but they are handed to the input only when one
            // is.
            if (pointer.present) frame.input.setPointer(pointer);
            ok = ok && line.word("digest") && line.hash(frame.digest.positions) &&
                 line.hash(frame.digest.hitPoints) && line.hash(frame.digest.runState) &&
                 line.number(frame.digest.gameTime) && line.number(frame.digest.timeScale);
            if (ok) recording.frames.push_back(std::move(frame));
        } else if (kind == "value") {
            RunValue value;
            // A value record carries no frame number: it belongs to the frame line before it, so
            // one that comes first has nowhere to go.
            if (recording.frames.empty()) return fail("a run value before the first frame");
            ok = ok && readRunValue(line, value);
            if (ok) recording.frames.back().changedValues.push_back(std::move(value));
        } else if (kind == "end") {
            size_t frames = 0;
            ok = ok && line.number(frames);
            // Catches whole lines missing from the end of the frames, which the numbering check
            // can't see because no later frame follows them.
            if (ok && frames != recording.frames.size())
                return fail("the end line counts " + std::to_string(frames) +
                            " frames, the file has " + std::to_string(recording.frames.size()));
            ended = true;
        } else {
            return fail("unknown record \"" + kind.substr(0, 40) + "\"");
        }
        // Shared by all record kinds: the fields must have been read and nothing may be left over.
        // The fallback word covers failures that set no message, such as an unknown name id.
        if (!ok || !line.done())
            return fail(kind.substr(0, 40) + ": " +
                        (line.problem().empty() ? "malformed" : line.problem()));
    }
    if (lineNumber == 0) {
        error = path + ": is empty, not a kestrel recording";
        return std::nullopt;
    }
    // Without the start line the header may lack records, so there is nothing a replay could begin
    // from.
    if (!started) {
        error = path + ": is cut short in its header (no start line)";
        return std::nullopt;
    }
    // Covers a file that stops cleanly after a full line but has no end record, as when the run
    // ended before finish().
    if (!ended) recording.cut = true;
    return recording;
}

// Must succeed before writeFrame() has any effect. Binary mode keeps line ends as a single newline
// on every platform, which the reader's exact comparison of the first line relies on.
bool RecordingWriter::open(const std::string& path, const Recording& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "--record " + path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    std::fprintf(file_, "kestrel-recording %d\n", kRecordingVersion);
    std::fprintf(file_, "seed %" PRIu64 "\nscene %s\nsize %d %d\ntouch %d %d\n", header.seed,
                 hex(header.scene).c_str(), header.width, header.height,
                 header.touchControls ? 1 : 0, header.mouseIsFinger ? 1 : 0);
    std::fprintf(file_, "build %s\n", hex(header.build).c_str());
    // Left out when empty, so that reading the file back leaves `ads` empty too, which stands for
    // the defaults.
    if (!header.ads.empty()) std::fprintf(file_, "ads %s\n", hex(header.ads).c_str());
    for (const auto& [name, value] : header.runValues)
        std::fprintf(file_, "run-value %s %s\n", hex(name).c_str(), hex(value).c_str());
    for (const ProfileEntry& entry : header.profile) {
        switch (entry.type) {
            case ProfileValueType::Int:
                std::fprintf(file_, "profile-int %s %d\n", hex(entry.key).c_str(), entry.intValue);
                break;
            case ProfileValueType::Float:
                std::fprintf(file_, "profile-float %s %s\n", hex(entry.key).c_str(),
                             hexFloat(entry.floatValue).c_str());
                break;
            case ProfileValueType::String:
                std::fprintf(file_, "profile-string %s %s\n", hex(entry.key).c_str(),
                             hex(entry.stringValue).c_str());
                break;
        }
    }
    std::fprintf(file_, "content %s %zu\n", hash16(header.contentHash).c_str(),
                 header.contentFiles.size());
    for (const auto& [file, hash] : header.contentFiles)
        std::fprintf(file_, "content-file %s %s\n", hex(file).c_str(), hash16(hash).c_str());
    // Closes the header: from here on the reader accepts only name, frame, value and end records.
    std::fputs("start\n", file_);
    return true;
}

// Returns the file's id for a name, writing its name record on first use. Ids count up from 0,
// because the map's size is taken before the new entry goes in: with two names known, the third
// gets 2.
int RecordingWriter::nameId(Name name) {
    auto [entry, added] = nameIds_.try_emplace(name.id(), int(nameIds_.size()));
    if (added) std::fprintf(file_, "name %d %s\n", entry->second, hex(name.str()).c_str());
    return entry->second;
}

namespace {

// Appends numbers in their shortest exact form: a recording is written every frame, and printf's
// formatting of a dozen numbers would cost a noticeable share of the frame.
template <class Number>
void append(std::string& line, Number value) {
    // Room enough for the numbers passed here: a 64-bit integer takes at most 20 characters and
    // the shortest form of a double at most 24.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    line += ' ';
    line.append(buffer, written.ptr);
}

void appendHash(std::string& line, uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    line += ' ';
    // Takes four bits at a time from the top down, so leading zeros are kept and the result has
    // the 16 digits the reader demands.
    for (int shift = 60; shift >= 0; shift -= 4)
        line += digits[(value >> shift) & 15];
}

}  // namespace

void RecordingWriter::writeFrame(double delta, const RawInput& input, const StateDigest& digest,
                                 const std::vector<RunValue>& changedValues) {
    if (!file_) return;
    // Names first: each gets its line before the frame that uses it.
    for (const auto& [name, value] : input.axes())
        nameId(name);
    for (const auto& [name, value] : input.motions())
        nameId(name);
    for (Name name : input.buttonsHeld())
        nameId(name);
    // The frame is built in memory while nameId() writes straight to the file, so a name record
    // can't land in the middle of a frame line. Reusing the member avoids growing a new string
    // each frame.
    std::string& line = line_;
    line = "frame";
    // The number written is the count before this frame, so the first is 0; afterwards frames_
    // holds the total that finish() writes.
    append(line, frames_++);
    append(line, delta);
    line += " axes";
    append(line, input.axes().size());
    // The ids are found in the map this time, since the loops above have already given every name
    // its record.
    for (const auto& [name, value] : input.axes()) {
        append(line, nameId(name));
        append(line, value);
    }
    line += " motion";
    append(line, input.motions().size());
    for (const auto& [name, value] : input.motions()) {
        append(line, nameId(name));
        append(line, value);
    }
    line += " buttons";
    append(line, input.buttonsHeld().size());
    for (Name name : input.buttonsHeld())
        append(line, nameId(name));
    const PointerState& pointer = input.pointer();
    line += " keys";
    append(line, input.keysHeld());
    line += " pointer";
    append(line, pointer.present ? 1 : 0);
    append(line, pointer.x);
    append(line, pointer.y);
    append(line, pointer.pressed ? 1 : 0);
    line += " digest";
    appendHash(line, digest.positions.value());
    appendHash(line, digest.hitPoints.value());
    appendHash(line, digest.runState.value());
    append(line, digest.gameTime);
    append(line, digest.timeScale);
    line += '\n';
    // These follow their frame line directly, because the reader attaches each one to the latest
    // frame.
    for (const RunValue& value : changedValues)
        line += "value " + hex(value.name) + " " + runValueRecord(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
}

bool RecordingWriter::finish() {
    if (!file_) return false;
    std::fprintf(file_, "end %ld\n", frames_);
    // The stream's error flag stays set once a write has failed, so this one check also covers the
    // header and every frame. Closing can fail as well, when the last buffered bytes are flushed,
    // so both results count.
    const bool written = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Keeps the destructor from closing the file a second time and turns later writeFrame() calls
    // into no-ops.
    file_ = nullptr;
    return written && closed;
}

RecordingWriter::~RecordingWriter() {
    // Reached with an open file only when finish() was not called. No end line is written, so the
    // reader marks the recording as cut.
    if (file_) std::fclose(file_);
}

}  // namespace kestrel
