/*
 * Turns a content folder into one hash plus a hash per file, and puts the difference between two
 * such versions into words. contentVersion walks the folder, hashes the regular files, sorts the
 * list by path and folds it into the whole hash. contentChanges works on two of these lists alone,
 * so it needs no access to the files themselves.
 */
#include "platform/app/content_version.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/app/state_digest.h"

namespace kestrel {

ContentVersion contentVersion(const std::string& folder) {
    namespace fs = std::filesystem;
    ContentVersion version;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        StateHash hash;
        hash.add(bytes.data(), bytes.size());
        // Relative paths with forward slashes keep the version the same wherever the folder lies.
        version.files.emplace_back(fs::relative(it->path(), folder, error).generic_string(),
                                   hash.value());
    }
    // Directory iteration order is unspecified, so without the sort equal folders could hash
    // differently.
    std::sort(version.files.begin(), version.files.end());
    StateHash whole;
    for (const auto& [path, hash] : version.files) {
        whole.add(path);
        whole.add(int64_t(hash));
    }
    version.hash = whole.value();
    return version;
}

std::string contentChanges(const ContentVersion& recorded, const ContentVersion& now) {
    const std::map<std::string, uint64_t> before(recorded.files.begin(), recorded.files.end());
    const std::map<std::string, uint64_t> after(now.files.begin(), now.files.end());
    std::vector<std::string> changes;
    for (const auto& [path, hash] : before) {
        auto found = after.find(path);
        if (found == after.end())
            changes.push_back(path + " missing");
        else if (found->second != hash)
            changes.push_back(path + " changed");
    }
    for (const auto& [path, hash] : after)
        if (!before.count(path)) changes.push_back(path + " added");
    // Keeps the text non-empty when only the whole hashes differ.
    if (changes.empty() && recorded.hash != now.hash) changes.push_back("the content's hash");
    // With b changed, c and d missing, e and f added, the text is "b changed, c missing, d missing
    // and 2 more".
    constexpr size_t kNamed = 3;
    std::string text;
    for (size_t i = 0; i < changes.size() && i < kNamed; ++i)
        text += (i ? ", " : "") + changes[i];
    if (changes.size() > kNamed)
        text += " and " + std::to_string(changes.size() - kNamed) + " more";
    return text;
}

}  // namespace kestrel
