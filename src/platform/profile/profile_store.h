#pragma once
// The persistent profile store: the game's progress and settings as key → value pairs, where a
// value is a 32-bit signed int, a 32-bit float or a string of any bytes.
//
// Values live in memory; a set is visible to the next get at once. save() writes the whole
// profile to its file atomically: a process killed or a machine losing power at any moment leaves
// either the previous file or the new one, never a mix, and the previous good file is kept as
// "<path>.bak". A file that turns out bad when opened is renamed aside for inspection and the
// backup (or an empty profile) is used instead; the game always gets a usable profile.
//
// Main thread only. Not copyable: one store owns one file.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/log.h"

namespace kestrel {

enum class ProfileValueType { Int, Float, String };

// One stored value; only the field named by `type` is meaningful, the others are zero / empty.
struct ProfileEntry {
    std::string key;
    ProfileValueType type = ProfileValueType::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class ProfileStore {
public:
    // `log` receives one line per bad file or failed save; it must outlive the store.
    explicit ProfileStore(Log& log);
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // Replaces the in-memory profile with the file at `path`, which becomes the save target.
    // - missing file: an empty profile, no log line;
    // - unreadable, empty, truncated, not a profile file, or failing its checksum: one error line
    //   naming the file and the fault; the file is renamed to "<path>.bad-<UTC time>" (with a
    //   "-2", "-3" ... suffix rather than replacing an earlier one); then "<path>.bak" is loaded if
    //   it is good, else the profile starts empty. A bad backup is logged and kept aside the same
    //   way. After a fallback the profile in use is saved to `path` at once, so the file on disk
    //   is good again (a failure of that save adds its own log line).
    // Leftover temporary files of a save that was cut short are removed. Never throws.
    void open(const std::string& path);
    // The save target; empty for an in-memory profile (never opened).
    const std::string& path() const { return path_; }

    // Typed reads. An absent key, or a key stored with another type, gives `fallback`.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    std::string getString(std::string_view key, const std::string& fallback = "") const;

    // Typed writes; a set replaces whatever the key held, of any type. Keys may be any bytes,
    // including the empty string.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);  // absent key: nothing happens
    void deleteAll();

    // Writes every value to path() and makes it durable (temporary file, fsync, keep the old
    // file as the backup, rename over, fsync the folder). True on success. On failure: one
    // error line naming the file and the step that failed; memory keeps every value and stays
    // dirty, and the file on disk is the previous one. With no path set: true, nothing written.
    bool save();
    // True when memory differs from what was last opened or saved (a set to the same value of
    // the same type is no change).
    bool dirty() const { return dirty_; }

    // Every entry, sorted by key bytes (upper case before lower case), for the runner's --dump.
    std::vector<ProfileEntry> entries() const;

private:
    using Value = std::variant<int, float, std::string>;

    void set(std::string_view key, Value value);
    // Reads and checks one file; false with `problem` set when it exists but is unusable.
    // `missing` tells a file that is simply not there.
    bool load(const std::string& file, std::vector<ProfileEntry>& entries, bool& missing,
              std::string& problem) const;
    // Renames a bad file aside; returns the phrase for the log line about it.
    std::string keepAside(const std::string& file) const;

    Log& log_;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // True when the file at path_ is known good (we read it or wrote it), so a save may keep it
    // as the backup. A file we found bad and moved aside must never become the backup.
    bool fileIsGood_ = false;
};

}  // namespace kestrel
