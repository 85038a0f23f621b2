#pragma once
// The scene list, content/build.json: build index → scene name and file.
//
//   { "scenes": [ { "index": 0, "name": "Splash", "file": "scenes/splash.json" }, ... ] }
//
// Every entry needs all three keys; an index used twice, a file outside content/ or an unknown
// key is an error naming the file and the JSON path. Entries keep the file's order.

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
    // Reads the list; a missing or bad file gives an empty list and the status says why (error
    // lines name the file by `path`).
    Status load(const std::string& path);
    // The same from text; `label` names it in error lines.
    Status loadText(std::string_view json, const std::string& label);
    const std::vector<SceneEntry>& entries() const { return entries_; }
    const SceneEntry* byIndex(int index) const;
    // By scene name or by file path ("scenes/x.json", "scenes/x" or "x"), case-insensitive,
    // first match in list order wins.
    const SceneEntry* byName(std::string_view nameOrPath) const;

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace kestrel
