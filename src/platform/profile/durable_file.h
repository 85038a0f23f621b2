#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PROFILE
#error "durable_file.h is private to its module: include platform/profile/profile_store.h instead"
#endif
// Small POSIX file steps that the profile store builds its crash-safe save from. Each reports
// failure as false plus a short reason ("No space left on device"); none throws or logs, the
// caller words the log line because it knows which file the user cares about.

#include <string>
#include <string_view>

namespace kestrel {

enum class ReadStatus { Ok, Missing, Failed };

// The whole file into `contents`. Missing is a file (or folder on its path) that does not exist.
ReadStatus readWholeFile(const std::string& path, std::string& contents, std::string& reason);

// Creates or truncates `path`, writes all of `contents` and fsyncs it, so that once this returns
// true the bytes survive a power loss (as far as the disk keeps its promises).
bool writeFileSynced(const std::string& path, std::string_view contents, std::string& reason);

// fsyncs the folder holding `path`, which makes renames and links inside it durable. Folders
// whose file system cannot sync them count as success: there is nothing more to do there.
bool syncFolderOf(const std::string& path, std::string& reason);

// Makes `to` another name of the file at `from` (a hard link); where the file system has no hard
// links, `to` becomes a synced copy instead. Fails when `to` already exists.
bool linkOrCopy(const std::string& from, const std::string& to, std::string& reason);

// Renames `from` to `to`, atomically replacing any file at `to`.
bool renameOver(const std::string& from, const std::string& to, std::string& reason);

// Removes the file if it is there; a missing file is not an error.
void removeIfPresent(const std::string& path);

// True when something (file, folder, link) exists at `path`.
bool pathExists(const std::string& path);

}  // namespace kestrel
