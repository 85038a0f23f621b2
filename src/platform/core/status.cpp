/*
 * Builds the one-line text of a failure from whichever parts of its place are known, and can put a
 * file name in front afterwards.
 */
#include "platform/core/status.h"

#include "platform/core/escape.h"

namespace kestrel {

Status Status::failure(FailureKind kind, FailurePlace place, std::string what) {
    std::string line;
    auto add = [&](const std::string& part) {
        if (!line.empty()) line += ": ";
        line += part;
    };
    if (!place.file.empty()) add(place.file);
    // File a.json, an empty path and "bad value" give "a.json: top level: bad value".
    if (place.jsonPath) add(place.jsonPath->empty() ? "top level" : *place.jsonPath);
    add(what);
    return Status(kind, std::move(place), printable(line));
}

Status Status::inFile(const std::string& file) const {
    if (ok()) return *this;
    FailurePlace place = place_;
    place.file = file;
    return Status(kind_, std::move(place), printable(file + ": " + message_));
}

}  // namespace kestrel
