#include "platform/profile/profile_store.h"

#include <cstring>
#include <ctime>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/profile/durable_file.h"
#include "platform/profile/profile_format.h"

namespace kestrel {

namespace {

// Fixed names rather than unique ones, so a save cut short leaves at most one stray file of each
// kind, which the next open removes and the next save would overwrite anyway.
std::string tempPathFor(const std::string& path) {
    return path + ".tmp";
}
std::string backupPathFor(const std::string& path) {
    return path + ".bak";
}
std::string backupTempPathFor(const std::string& path) {
    return path + ".bak.tmp";
}

bool sameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bits, not ==: -0 and 0 are different saves, and a NaN equals itself here.
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

}  // namespace

ProfileStore::ProfileStore(Log& log) : log_(log) {}

std::unique_ptr<ProfileStore> ProfileStore::create(Engine& engine) {
    auto made = std::make_unique<ProfileStore>(engine.log());
    if (!engine.options().profilePath.empty()) made->open(engine.options().profilePath);
    return made;
}
ProfileStore::~ProfileStore() = default;

void ProfileStore::open(const std::string& path) {
    path_ = path;
    file_.clear();
    values_.clear();
    dirty_ = false;
    knownGood_.reset();
    if (path_.empty()) return;

    // A linked profile is kept where the link points: the link stays a link, and the backup and
    // the temporary files live beside the real file, on its file system, where renames are atomic.
    std::string reason;
    if (!resolveLinks(path_, file_, reason)) {
        useMemoryOnly("profile: " + path_ + " cannot be followed to a file (" + reason + ")");
        return;
    }
    Loaded main = load(file_);
    if (main.outcome == LoadOutcome::Blocked) {
        useMemoryOnly("profile: " + file_ + " " + main.problem);
        return;
    }
    removeIfPresent(tempPathFor(file_));
    removeIfPresent(backupTempPathFor(file_));
    switch (main.outcome) {
        case LoadOutcome::Good:
            adopt(main.entries);
            knownGood_ = std::make_unique<FileIdentity>(fileIdentity(file_));
            break;
        case LoadOutcome::Missing:
            recoverMissingFile();
            break;
        case LoadOutcome::Bad:
            recoverBadFile(main.problem);
            break;
        case LoadOutcome::Blocked:
            break;
    }
}

void ProfileStore::recoverBadFile(const std::string& problem) {
    const std::string backup = backupPathFor(file_);
    Loaded saved = load(backup);
    if (saved.outcome == LoadOutcome::Blocked) {
        useMemoryOnly("profile: " + file_ + " " + problem + ", and its backup " + backup + " " +
                      saved.problem);
        return;
    }
    // The bad file keeps its name until a good file replaces it in one rename, so no moment has
    // neither a main file nor the backup's profile in it; the backup itself is only read.
    std::string line = "profile: " + file_ + " " + problem + "; " + keepAside(file_, true);
    std::string text;
    if (saved.outcome == LoadOutcome::Good) {
        adopt(saved.entries);
        text = std::move(saved.text);
        line += "; loaded the backup " + backup;
    } else {
        text = encodeProfile({});
        line += saved.outcome == LoadOutcome::Missing
                    ? "; there is no backup, so the profile starts empty"
                    : "; the backup is bad too, so the profile starts empty";
    }
    line += "; " + restore(text);
    report(LogLevel::Error, line);
    if (saved.outcome == LoadOutcome::Bad)
        report(LogLevel::Error,
               "profile: backup " + backup + " " + saved.problem + "; " + keepAside(backup, false));
}

void ProfileStore::recoverMissingFile() {
    const std::string backup = backupPathFor(file_);
    Loaded saved = load(backup);
    switch (saved.outcome) {
        case LoadOutcome::Missing:
            return;  // a fresh profile
        case LoadOutcome::Blocked:
            useMemoryOnly("profile: " + file_ + " is missing and its backup " + backup + " " +
                          saved.problem);
            return;
        case LoadOutcome::Bad:
            report(LogLevel::Error, "profile: " + file_ + " is missing and its backup " + backup +
                                        " " + saved.problem + "; " + keepAside(backup, false) +
                                        "; the profile starts empty");
            return;
        case LoadOutcome::Good:
            // A save or a restore cut short before its rename, or a file deleted by hand: the
            // backup is the last good profile, and the next saves must not replace it with
            // anything less.
            adopt(saved.entries);
            report(LogLevel::Warning, "profile: " + file_ + " is missing; loaded the backup " +
                                          backup + "; " + restore(saved.text));
            return;
    }
}

std::string ProfileStore::restore(const std::string& text) {
    std::string failure;
    switch (replaceFile(text, false, failure)) {
        case WriteOutcome::Written:
            return "a good " + file_ + " is in place again";
        case WriteOutcome::WrittenNotSynced:
            return "a good " + file_ + " is in place again, but " + failure +
                   ", so it may not survive a power loss";
        case WriteOutcome::NotWritten:
            break;
    }
    dirty_ = true;  // memory holds what the file should: the next save tries again
    return "no good file could be put at " + file_ + " (" + failure + ")" +
           (pathExists(file_) ? ", so the bad one stays there until the next save replaces it"
                              : ", so nothing is there until the next save");
}

void ProfileStore::useMemoryOnly(const std::string& line) {
    report(LogLevel::Error, line +
                                "; nothing is moved or overwritten, and this run keeps its profile "
                                "in memory only (nothing will be saved)");
    path_.clear();
    file_.clear();
}

void ProfileStore::adopt(std::vector<ProfileEntry>& entries) {
    for (ProfileEntry& e : entries) {
        switch (e.type) {
            case ProfileValueType::Int:
                values_.emplace(e.key, e.intValue);
                break;
            case ProfileValueType::Float:
                values_.emplace(e.key, e.floatValue);
                break;
            case ProfileValueType::String:
                values_.emplace(e.key, std::move(e.stringValue));
                break;
        }
    }
}

ProfileStore::Loaded ProfileStore::load(const std::string& file) const {
    Loaded loaded;
    const Status read = readWholeFile(file, loaded.text);
    const std::string& reason = read.message();
    switch (read.kind()) {
        case FailureKind::None:
            break;
        case FailureKind::Missing:
            loaded.outcome = LoadOutcome::Missing;
            return loaded;
        case FailureKind::NotAFile:
            loaded.outcome = LoadOutcome::Blocked;
            loaded.problem = "is " + reason + ", not a profile file";
            return loaded;
        case FailureKind::Unreadable:
            loaded.outcome = LoadOutcome::Blocked;
            loaded.problem = "cannot be opened (" + reason + "), which is no sign of damage";
            return loaded;
        default:  // ReadFailed: an I/O error part way
            loaded.outcome = LoadOutcome::Bad;
            loaded.problem = "cannot be read (" + reason + ")";
            return loaded;
    }
    const Status decoded = decodeProfile(loaded.text, loaded.entries);
    loaded.outcome = decoded ? LoadOutcome::Good : LoadOutcome::Bad;
    loaded.problem = decoded.message();
    return loaded;
}

std::string ProfileStore::keepAside(const std::string& file, bool keepName) const {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file + ".bad-" + stamp;
    // Several bad opens within one second each keep their own copy.
    std::string target = base;
    for (int n = 2; pathExists(target); ++n)
        target = base + "-" + std::to_string(n);
    std::string reason;
    // A second name (or a copy) leaves the file where it is; where neither can be made, moving
    // it is still safe, because a missing main file sends the next open to the backup.
    if (keepName && linkOrCopy(file, target, reason)) return "kept it as " + target;
    if (!renameOver(file, target, reason))
        return "could not keep it aside as " + target + " (" + reason + ")";
    return "kept it as " + target;
}

void ProfileStore::report(LogLevel level, const std::string& line) const {
    // Paths and the quoted parts of a bad file can hold any bytes.
    log_.write(level, printable(line));
}

int ProfileStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float ProfileStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string ProfileStore::getString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

void ProfileStore::setInt(std::string_view key, int value) {
    set(key, value);
}
void ProfileStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void ProfileStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void ProfileStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!sameValue(it->second, value)) {
        it->second = std::move(value);
        dirty_ = true;
    }
}

bool ProfileStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void ProfileStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void ProfileStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<ProfileEntry> ProfileStore::entries() const {
    std::vector<ProfileEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        ProfileEntry entry;
        entry.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            entry.type = ProfileValueType::Int;
            entry.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry.type = ProfileValueType::Float;
            entry.floatValue = *f;
        } else {
            entry.type = ProfileValueType::String;
            entry.stringValue = std::get<std::string>(value);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

bool ProfileStore::save() {
    if (file_.empty()) return true;
    std::string failure;
    switch (replaceFile(encodeProfile(entries()), true, failure)) {
        case WriteOutcome::Written:
            dirty_ = false;
            return true;
        case WriteOutcome::WrittenNotSynced:
            report(LogLevel::Error, "profile: saved " + file_ + " but " + failure +
                                        "; the save may not survive a power loss");
            return false;
        case WriteOutcome::NotWritten:
            break;
    }
    report(LogLevel::Error, "profile: cannot save " + file_ + ": " + failure +
                                (pathExists(file_) ? "; the previous file is unchanged"
                                                   : "; there is no file there yet"));
    return false;
}

ProfileStore::WriteOutcome ProfileStore::replaceFile(const std::string& text, bool keepBackup,
                                                     std::string& failure) {
    const std::string temp = tempPathFor(file_);
    std::string reason;

    // 1. The new profile, complete and on disk, under a name nobody reads.
    if (!writeFileSynced(temp, text, reason)) {
        removeIfPresent(temp);
        failure = "writing " + temp + " failed (" + reason + ")";
        return WriteOutcome::NotWritten;
    }

    // 2. The current file gets a second name, the backup. It stays the main file too, so there is
    //    no moment without a good main file; the backup name is switched over in one rename. Only
    //    a good file may become the backup, or a save could replace the only good copy: the file
    //    this run read or wrote is known good while it is unchanged; anything else there (a bad
    //    file a restore could not replace, a file changed behind our back) is judged by reading it.
    if (keepBackup && pathExists(file_)) {
        const std::string backup = backupPathFor(file_);
        bool good = knownGood_ && fileIdentity(file_) == *knownGood_;
        if (!good) {
            const Loaded now = load(file_);
            good = now.outcome == LoadOutcome::Good;
            if (!good && knownGood_)
                report(LogLevel::Warning, "profile: " + file_ +
                                              " changed on disk while the game ran and now " +
                                              now.problem + ", so it is not kept as the backup; " +
                                              backup + " stays as it was");
        }
        const std::string backupTemp = backupTempPathFor(file_);
        removeIfPresent(backupTemp);
        if (good &&
            (!linkOrCopy(file_, backupTemp, reason) || !renameOver(backupTemp, backup, reason))) {
            removeIfPresent(backupTemp);
            // The save itself can still go ahead safely; only the older copy is missing.
            report(LogLevel::Warning, "profile: could not keep " + file_ + " as the backup " +
                                          backup + " (" + reason + "); saving without one");
        }
    }

    // 3. The switch: readers see the old file or the new one, nothing in between.
    if (!renameOver(temp, file_, reason)) {
        removeIfPresent(temp);
        failure = "renaming " + temp + " over it failed (" + reason + ")";
        return WriteOutcome::NotWritten;
    }
    knownGood_ = std::make_unique<FileIdentity>(fileIdentity(file_));

    // 4. Make the renames themselves survive a power loss.
    if (!syncFolderOf(file_, reason)) {
        failure = "its folder could not be synced (" + reason + ")";
        return WriteOutcome::WrittenNotSynced;
    }
    return WriteOutcome::Written;
}

}  // namespace kestrel
