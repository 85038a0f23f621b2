#pragma once
// The one shape of a failure on bad data or a refused request (a scene file, a timeline, a
// profile, an image, a screenshot): never an exception, always a kind the code can act on, the
// place of the fault, and one line of text for the log that names the file and the place.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace kestrel {

enum class FailureKind {
    None,         // not a failure
    Missing,      // nothing at the path
    NotAFile,     // a folder, a device, a pipe where a file should be
    Unreadable,   // there, but it cannot be opened (permission denied, ...): no sign of damage
    ReadFailed,   // opened, but reading it failed part way (an I/O error: the disk is damaged)
    TooLarge,     // over a size the reader holds to
    NotJson,      // the text does not parse as JSON
    Malformed,    // it parses, but a value or the layout is wrong
    Unsupported,  // a well-formed file in a form this reader does not take
    Refused,      // a request that cannot be carried out (a bad name, no window to read)
};

// Where a fault lies; every part may be unknown (empty, or 0 for line and column).
struct FailurePlace {
    std::string file;                     // as the user or the scene named it
    size_t line = 0;                      // 1-based
    size_t column = 0;                    // 1-based
    std::optional<std::string> jsonPath;  // RFC 6901 pointer into the document ("" is all of it)
};

class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    // A failure whose line is already worded; its kind is Refused and its place unknown.
    static Status failure(std::string message) {
        return Status(FailureKind::Refused, {}, std::move(message));
    }
    // A failure at `place`. The line reads "FILE: JSON-PATH: WHAT" with the parts that are known
    // (the whole document's path, "", reads "top level"), made printable for one log line. The
    // line and column are for code to read: `what` words them where a reader gives them.
    static Status failure(FailureKind kind, FailurePlace place, std::string what);

    bool ok() const { return kind_ == FailureKind::None; }
    explicit operator bool() const { return ok(); }
    FailureKind kind() const { return kind_; }
    const FailurePlace& place() const { return place_; }
    // The log line: file, place and what is wrong.
    const std::string& message() const { return message_; }

    // This failure as found in `file` (a reader of bytes learns its file's name from its caller):
    // the same kind, the place's file set and the line starting with it. Success stays success.
    Status inFile(const std::string& file) const;

private:
    Status() = default;
    Status(FailureKind kind, FailurePlace place, std::string message)
        : kind_(kind), place_(std::move(place)), message_(std::move(message)) {}

    FailureKind kind_ = FailureKind::None;
    FailurePlace place_;
    std::string message_;
};

// A file that could not be opened or read to the end: "PATH: WHAT".
inline Status unreadable(const std::string& path, std::string what) {
    return Status::failure(FailureKind::Unreadable, {path, 0, 0, {}}, std::move(what));
}

}  // namespace kestrel
