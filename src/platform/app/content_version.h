#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_APP
#error "content_version.h is private to its module: include platform/app/runner.h instead"
#endif
// The version of a content folder: a hash of every file in it, and of each file alone, so a
// recording made on other content can say which files changed instead of drifting silently.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {

struct ContentVersion {
    uint64_t hash = 0;
    std::vector<std::pair<std::string, uint64_t>> files;  // relative path, hash; sorted by path
};

ContentVersion contentVersion(const std::string& folder);

// "scenes/a.json changed, templates/b.json missing": the files of `now` that differ from
// `recorded`, the first few named and the rest counted; empty when the two are the same.
std::string contentChanges(const ContentVersion& recorded, const ContentVersion& now);

}  // namespace kestrel
