#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_PROFILE
#error "durable_file.h is private to its module: include platform/profile/profile_store.h instead"
#endif
// Small POSIX file steps that the profile store builds its crash-safe save from. Each reports
// failure as false plus a short reason ("No space left on device"); none throws or logs, the
// caller words the log line because it knows which file the user cares about.

#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace kestrel {

// The whole regular file at `path` (symbolic links followed) into `contents`. Anything that is
// not a regular file is refused without being opened, so a fifo cannot block the read and a
// device never sees an open. A failure is Missing (nothing at the path, or a folder on the way
// to it does not exist), NotAFile (its message names what is there: "a folder"), Unreadable
// (opening failed: no sign of damage) or ReadFailed (an I/O error part way); its message is
// the short reason alone ("Permission denied"), for the caller to word the line.
Status readWholeFile(const std::string& path, std::string& contents);

// Follows `path` through any symbolic links (relative ones from the link's own folder) to the
// name of what they finally point at, which need not exist yet; a path that is no link comes back
// as it is. False, with the reason, for a loop or a link that cannot be read.
bool resolveLinks(const std::string& path, std::string& target, std::string& reason);

// What tells one file apart from another that later took its name, or from itself rewritten:
// device, inode, size and modification time. `known` is false where there is no file.
struct FileIdentity {
    bool known = false;
    unsigned long long device = 0, inode = 0, size = 0, modifiedSeconds = 0,
                       modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at `path` itself (not following a link); unknown when there is none.
FileIdentity fileIdentity(const std::string& path);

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
