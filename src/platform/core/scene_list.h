#pragma once
// The scene list, content/build.json: build index → scene name and file.
//
//   { "scenes": [ { "index": 0, "name": "Splash", "file": "scenes/splash.json" }, ... ] }

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace kestrel {

struct SceneEntry {
    int index;
    std::string name;
    std::string file;  // relative to content/
};

class SceneList {
public:
    // Reads the list; a missing or bad file gives an empty list and the status says why.
    Status load(const std::string& path);
    const std::vector<SceneEntry>& entries() const { return entries_; }
    const SceneEntry* byIndex(int index) const;
    // By scene name or by file path ("scenes/x.json" or "x"), case-insensitive, first match wins.
    const SceneEntry* byName(std::string_view nameOrPath) const;

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace kestrel
