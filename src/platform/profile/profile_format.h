#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PROFILE
#error "profile_format.h is private to its module: include platform/profile/profile_store.h instead"
#endif
// The profile file's text form, private to the profile module (the store and its tests use it).
//
// A file is one header line and a JSON payload:
//
//     kestrel-profile 1 crc32=1c291ca3 bytes=143
//     {
//       "entries": [
//         {"key": "CoinCollected", "float": "350"},
//         {"key": "GameMode", "string": "FirstPerson"},
//         {"key": "coins", "int": 83886080}
//       ]
//     }
//
// The header gives the format version, the CRC-32 of the payload bytes (everything after the
// header's newline) and the payload's length, so a cut-off file reads as truncated and any
// change to the payload, by damage or by hand, fails the checksum.
//
// Floats are written as strings in the shortest form that reads back to the same 32-bit value
// ("0.1", "350", "-0", "inf", "nan"); a JSON number would go through a double on reading, which
// can round a float to its neighbour, and cannot hold inf or nan at all. Keys and strings that
// are not valid UTF-8 (JSON cannot carry those) are written as hex bytes under "keyHex" and
// "stringHex" instead of "key" and "string".

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/profile/profile_store.h"

namespace kestrel {

constexpr int kProfileFormatVersion = 1;

// The header line (without its newline) for a payload.
std::string profileHeader(std::string_view payload);

// The whole file for the entries, in the order given (the store passes them sorted by key).
std::string encodeProfile(const std::vector<ProfileEntry>& entries);

// Reads a whole file. On success `entries` holds every entry in file order; on failure it is
// left empty, and the status's message says what is wrong worded to follow the file's name in a
// log line ("is truncated (40 of 812 payload bytes)", "fails its checksum ...", "is malformed at
// entries[3].int: is not a 32-bit integer"). Never throws.
Status decodeProfile(std::string_view text, std::vector<ProfileEntry>& entries);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF), which is what a JSON string can carry.
bool isValidUtf8(std::string_view text);

}  // namespace kestrel
