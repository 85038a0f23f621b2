#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "recording.h is private to its module: include platform/app/runner.h instead"
#endif
// A recorded run: what the run started from (seed, scene, screen, run values, the profile, the
// content it was made on) and, frame by frame, every input the game read, the frame's length and
// the digest of the state the frame left.
//
// The file is text, one record a line, so a cut file loses only its last line and a reader can
// name the line that is wrong:
//
//     kestrel-recording 1
//     seed 0
//     scene 496e647573747269616c5f6d6170           texts are hex bytes ("-" for empty)
//     size 1280 720
//     touch 1 0                                    on-screen controls, mouse as finger
//     ads <text>                                   the simulated ad networks, as --ads reads
//                                                  them; a recording without it ran on defaults
//     run-value <name> <value>                     as --run-value gave them
//     profile-int <key> 5 | profile-float <key> 0x1.4p+3 | profile-string <key> <text>
//     build <text>                                 the compiler the game was built with
//     content <hash> <files>                       then one content-file <path> <hash> a file
//     start
//     name 3 <text>                                a control name, before its first use
//     frame <n> <delta> axes <k> (<id> <v>)... motion <k> (<id> <v>)... buttons <k> <id>...
//           keys <bits> pointer <present> <x> <y> <pressed>
//           digest <positions> <hit points> <run state> <game time> <time scale>
//     value <name> b|i|f|s <value>                 a run value that changed in that frame
//     end <frames>
//
// Numbers are exact: floats and doubles in the shortest form that reads back to the same value,
// hashes as 16 hex digits.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/runner.h"
#include "platform/app/state_digest.h"
#include "platform/input/input_source.h"
#include "platform/profile/profile_store.h"

namespace kestrel {

constexpr int kRecordingVersion = 1;

// The compiler this game was built with, as a recording names it ("gcc 12.2.0").
std::string buildIdentity();

struct RecordedDigest {
    uint64_t positions = 0;
    uint64_t hitPoints = 0;
    uint64_t runState = 0;
    double gameTime = 0;
    float timeScale = 1;
    bool operator==(const RecordedDigest&) const = default;
};
RecordedDigest recordedDigest(const StateDigest& digest);

struct RecordedFrame {
    double delta = 0;
    RawInput input;
    RecordedDigest digest;
    // The run values that changed in this frame, with their new values.
    std::vector<RunValue> changedValues;
};

struct Recording {
    uint64_t seed = 0;
    // The compiler of the build that recorded it: another compiler's build may round a float
    // differently somewhere (a constant folded at build time, an expression ordered otherwise),
    // and one bit is enough for a run to drift.
    std::string build;
    std::string scene;
    int width = 1280, height = 720;
    bool touchControls = true, mouseIsFinger = false;
    // The ads' settings in --ads form (formatAdsOption), every one spelt out; empty: the defaults
    // of the build that replays it (recordings made before the ads were recorded).
    std::string ads;
    std::vector<std::pair<std::string, std::string>> runValues;
    std::vector<ProfileEntry> profile;
    uint64_t contentHash = 0;
    std::vector<std::pair<std::string, uint64_t>> contentFiles;  // relative path, hash
    std::vector<RecordedFrame> frames;
    bool cut = false;  // the file ended before its end line: `frames` holds the whole ones
};

// Reads a recording. On failure returns nothing and `error` says what and where, in one line
// ("run.rec:12: frame 9: expected 'digest'").
std::optional<Recording> readRecording(const std::string& path, std::string& error);

// Writes a recording as the run goes, a frame at a time, so a run that ends badly keeps every
// frame before the last.
class RecordingWriter {
public:
    // Opens `path` and writes the header; false with `error` set when the file can't be written.
    bool open(const std::string& path, const Recording& header, std::string& error);
    void writeFrame(double delta, const RawInput& input, const StateDigest& digest,
                    const std::vector<RunValue>& changedValues);
    // Writes the end line and closes; true when everything reached the file.
    bool finish();
    ~RecordingWriter();

private:
    int nameId(Name name);

    std::FILE* file_ = nullptr;
    long frames_ = 0;
    std::map<uint32_t, int> nameIds_;  // Name id -> the file's id
    std::string line_;                 // the frame's line, its memory kept
};

}  // namespace kestrel
