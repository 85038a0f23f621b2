/*
 * Picks the folder from the environment, creates it and builds the profile path on top, so merely
 * asking for either path creates the folder. Nothing is cached: each call reads the environment
 * again.
 */
#include "platform/profile/user_data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestrel {

namespace {

std::string withoutTrailingSlashes(std::string path) {
    // Stops at one character, so a lone "/" never becomes empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string chooseFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withoutTrailingSlashes(xdg) + "/kestrel";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (home && home[0]) return withoutTrailingSlashes(home) + "/.local/share/kestrel";
    return "./kestrel-data";
}

}  // namespace

std::string userDataFolder() {
    const std::string folder = chooseFolder();
    std::error_code error;
    // The error_code overload reports a failure without throwing; the path is returned either way.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string defaultProfilePath() {
    return userDataFolder() + "/profile.kestrel";
}

}  // namespace kestrel
