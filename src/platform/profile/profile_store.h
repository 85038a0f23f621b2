#pragma once
// The persistent profile store: the game's progress and settings as key → value pairs, where a
// value is a 32-bit signed int, a 32-bit float or a string of any bytes.
//
// Values live in memory; a set is visible to the next get at once. save() writes the whole
// profile to its file atomically: a process killed or a machine losing power at any moment leaves
// either the previous file or the new one, never a mix, and the previous good file is kept as
// "<path>.bak". A file that turns out bad when opened is kept aside for inspection and the backup
// (or an empty profile) is used instead; the game always gets a usable profile, and at no moment
// is the last good profile held by neither the main file nor the backup.
//
// Only regular files are ever read, moved or replaced. A path that names a folder, device, fifo
// or socket, or a file that cannot be opened (permission denied: no sign of damage), is left
// alone and the run goes on with an in-memory profile. A symbolic link is saved through: the link
// stays, and the file it points at gets the saves, its backup and its kept-aside copies beside it.
//
// Every log line is one line: control bytes from paths and file contents are escaped.
//
// Main thread only. Not copyable: one store owns one file.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/subsystem.h"
#include "platform/core/subsystem_table.h"

namespace kestrel {

class Engine;
struct FileIdentity;

enum class ProfileValueType { Int, Float, String };

// One stored value; only the field named by `type` is meaningful, the others are zero / empty.
struct ProfileEntry {
    std::string key;
    ProfileValueType type = ProfileValueType::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class ProfileStore final : public Subsystem {
public:
    // The engine's store (engine.profile()): opened on EngineOptions::profilePath when that is
    // set, else an in-memory profile; its lines go to the engine's log.
    static std::unique_ptr<ProfileStore> create(Engine& engine);
    // `log` receives one line per bad file or failed save; it must outlive the store.
    explicit ProfileStore(Log& log);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    std::string_view name() const override { return "profile"; }
    int order() const override { return subsystem_order::kProfile; }

    // Replaces the in-memory profile with the file at `path`, which becomes the save target.
    // Links are followed first; "the file" below is what they point at.
    // - missing file: "<path>.bak" is loaded if it is good and copied back into place (one
    //   warning line), else the profile starts empty: silently when there is no backup at all,
    //   with one error line when the backup is bad (it is kept aside as below);
    // - empty, truncated, not a profile file, failing its checksum, or failing to read part way:
    //   one error line naming the file and the fault; the file is kept as
    //   "<path>.bad-<UTC time>" (with a "-2", "-3" ... suffix rather than replacing an earlier
    //   one), then "<path>.bak" is loaded if it is good, else the profile starts empty, and that
    //   profile replaces the bad file at once in one atomic rename (so the next start finds a good
    //   file even if this run never saves). A bad backup is logged and kept aside too. A restore
    //   that cannot be written says so in the same line and leaves the store dirty.
    // - a folder, device, fifo or socket at the path (or at the backup's, when the backup is
    //   needed), a file that cannot be opened, or a link that cannot be followed: one error line,
    //   nothing on disk is touched, and the store becomes an in-memory profile: path() is empty
    //   and save() writes nothing.
    // Leftover temporary files of a save that was cut short are removed. Never throws.
    void open(const std::string& path);
    // The save target as given to open(); empty for an in-memory profile (never opened, or opened
    // on a path that cannot hold a profile file).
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
    // file as the backup, rename over, fsync the folder). The old file becomes the backup only
    // when it is a good profile (the file this store read or wrote, unchanged since, or one that
    // reads back good), so a save never replaces the only good copy with a bad one. True on
    // success. On failure: one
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

    enum class LoadOutcome {
        Good,
        Missing,
        Bad,      // read, or partly read, and unusable: kept aside and replaced
        Blocked,  // not a regular file, or cannot be opened: never touched
    };
    struct Loaded {
        LoadOutcome outcome = LoadOutcome::Missing;
        std::vector<ProfileEntry> entries;
        std::string text;     // the file's bytes, for copying a good backup back into place
        std::string problem;  // when Bad or Blocked, worded to follow the file's name
    };
    enum class WriteOutcome { Written, WrittenNotSynced, NotWritten };

    void set(std::string_view key, Value value);
    void adopt(std::vector<ProfileEntry>& entries);
    Loaded load(const std::string& file) const;
    void recoverBadFile(const std::string& problem);
    void recoverMissingFile();
    // Puts `text` at file_ atomically; returns the end of the log line about it.
    std::string restore(const std::string& text);
    // Logs `line` with what happens next and turns the store into an in-memory profile.
    void useMemoryOnly(const std::string& line);
    // Gives a bad file a second name for inspection (keepName) or moves it there; returns the
    // phrase for the log line about it.
    std::string keepAside(const std::string& file, bool keepName) const;
    // The crash-safe write of `text` to file_ shared by save() and the restore at open; with
    // `keepBackup` the file there becomes the backup first. `failure` names the failed step.
    WriteOutcome replaceFile(const std::string& text, bool keepBackup, std::string& failure);
    void report(LogLevel level, const std::string& line) const;

    Log& log_;
    std::string path_;
    std::string file_;  // path_ with links followed: what is read and written
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The file at file_ as this store last read it good or wrote it: while it is unchanged it
    // may become the backup without being read again. Null while no file there is known good.
    std::unique_ptr<FileIdentity> knownGood_;
};

}  // namespace kestrel
