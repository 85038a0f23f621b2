#pragma once
// Where the game keeps its own files (profile, log) on this machine.

#include <string>

namespace kestrel {

// "$XDG_DATA_HOME/kestrel" when XDG_DATA_HOME is set to an absolute path, else
// "$HOME/.local/share/kestrel" (HOME from the password database when unset), else
// "./kestrel-data" as a last resort. The folder and its parents are created if missing; when that
// fails the path is still returned and the first write into it reports the fault. No trailing
// slash.
std::string userDataFolder();

// userDataFolder() + "/profile.kestrel": the profile store's file unless the runner is given
// another.
std::string defaultProfilePath();

}  // namespace kestrel
