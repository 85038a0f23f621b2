#include "platform/profile/profile_store.h"

#include <cstring>
#include <ctime>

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

void ProfileStore::open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    fileIsGood_ = false;
    if (path_.empty()) return;

    removeIfPresent(tempPathFor(path_));
    removeIfPresent(backupTempPathFor(path_));

    auto adopt = [this](std::vector<ProfileEntry>& entries) {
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
    };

    std::vector<ProfileEntry> entries;
    bool missing = false;
    std::string problem;
    if (load(path_, entries, missing, problem)) {
        adopt(entries);
        fileIsGood_ = true;
        return;
    }
    if (missing) return;

    const std::string aside = keepAside(path_);
    const std::string backup = backupPathFor(path_);
    bool backupMissing = false;
    std::string backupProblem;
    std::string outcome;
    if (load(backup, entries, backupMissing, backupProblem)) {
        adopt(entries);
        outcome = "loaded the backup " + backup;
    } else if (backupMissing) {
        outcome = "there is no backup, so the profile starts empty";
    } else {
        outcome = "the backup is bad too, so the profile starts empty";
    }
    log_.error("profile: " + path_ + " " + problem + "; " + aside + "; " + outcome);
    if (!backupProblem.empty())
        log_.error("profile: backup " + backup + " " + backupProblem + "; " + keepAside(backup));
    // The main file is gone (set aside). Write the profile now in use back in its place at once:
    // left to the next save, a run that ends without one would leave only the backup, and the next
    // start would take the missing main file for a fresh profile.
    dirty_ = true;
    save();
}

bool ProfileStore::load(const std::string& file, std::vector<ProfileEntry>& entries, bool& missing,
                        std::string& problem) const {
    entries.clear();
    missing = false;
    std::string text;
    std::string reason;
    switch (readWholeFile(file, text, reason)) {
        case ReadStatus::Missing:
            missing = true;
            return false;
        case ReadStatus::Failed:
            problem = "cannot be read (" + reason + ")";
            return false;
        case ReadStatus::Ok:
            break;
    }
    ProfileDecodeResult result = decodeProfile(text, entries);
    if (!result.ok) problem = std::move(result.problem);
    return result.ok;
}

std::string ProfileStore::keepAside(const std::string& file) const {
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
    if (!renameOver(file, target, reason))
        return "could not keep it aside as " + target + " (" + reason + ")";
    return "kept it as " + target;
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
    if (path_.empty()) return true;
    const std::string text = encodeProfile(entries());
    const std::string temp = tempPathFor(path_);
    std::string reason;
    auto failed = [&](const std::string& step) {
        removeIfPresent(temp);
        log_.error("profile: cannot save " + path_ + ": " + step + " (" + reason +
                   "); the previous file is unchanged");
        return false;
    };

    // 1. The new profile, complete and on disk, under a name nobody reads.
    if (!writeFileSynced(temp, text, reason)) return failed("writing " + temp + " failed");

    // 2. The current file gets a second name, the backup. It stays the main file too, so there is
    //    no moment without a good main file; the backup name is switched over in one rename.
    if (fileIsGood_) {
        const std::string backup = backupPathFor(path_);
        const std::string backupTemp = backupTempPathFor(path_);
        removeIfPresent(backupTemp);
        if (!linkOrCopy(path_, backupTemp, reason) || !renameOver(backupTemp, backup, reason)) {
            removeIfPresent(backupTemp);
            // The save itself can still go ahead safely; only the older copy is missing.
            log_.warning("profile: could not keep " + path_ + " as the backup " + backup + " (" +
                         reason + "); saving without one");
        }
    }

    // 3. The switch: readers see the old file or the new one, nothing in between.
    if (!renameOver(temp, path_, reason)) return failed("renaming " + temp + " over it failed");

    // 4. Make the renames themselves survive a power loss.
    if (!syncFolderOf(path_, reason)) {
        log_.error("profile: saved " + path_ + " but could not sync its folder (" + reason +
                   "); the save may not survive a power loss");
        fileIsGood_ = true;
        return false;
    }
    dirty_ = false;
    fileIsGood_ = true;
    return true;
}

}  // namespace kestrel
