/*
 * Reads the scene list from JSON and answers lookups by build index or by name. load() fetches the
 * text and hands it to loadText(), which parses it and lets a short-lived ListReader check it into
 * a local vector. That vector replaces the stored entries only when the whole list is good, so a
 * failed load leaves an empty list, not part of one. Both lookups scan in list order and return
 * pointers into the stored entries, which the next load makes invalid.
 */
#include "platform/core/scene_list.h"

#include <algorithm>
#include <cctype>

#include "platform/core/json_reader.h"

namespace kestrel {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal takes the length from `a` alone and would read
    // past a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower() is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Cuts at the last dot, but only if it lies in the last segment: "scenes/x.json" gives "scenes/x",
// while "a.b/c" stays whole. The result is a view into the argument.
std::string_view withoutExtension(std::string_view file) {
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return file;
    return file.substr(0, dot);
}

std::string_view stemOf(std::string_view file) {
    std::string_view bare = withoutExtension(file);
    if (const size_t slash = bare.rfind('/'); slash != std::string_view::npos)
        bare.remove_prefix(slash + 1);
    return bare;
}

// Scene files are named relative to content/ and stay inside it.
bool isContentRelative(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos)
        return false;
    // Compares whole segments, so "a/../b" is refused but "a..b/c" is not.
    size_t begin = 0;
    while (begin <= file.size()) {
        size_t end = file.find('/', begin);
        if (end == std::string_view::npos) end = file.size();
        if (file.substr(begin, end - begin) == "..") return false;
        begin = end + 1;
    }
    return true;
}

// Keeps a reference to the label, so the string must outlive the reader.
class ListReader {
public:
    explicit ListReader(const std::string& label) : label_(label) {}

    Status fail(const std::string& path, const std::string& message) const {
        return jsonFailure(label_, path, message);
    }

    Status read(const Json& top, std::vector<SceneEntry>& entries) const {
        if (!top.is_object()) return fail("", "expected an object, got " + jsonShown(top));
        for (auto& [key, value] : top.items())
            if (key != "scenes")
                return fail(jsonChild("", key), "unknown key (the list has \"scenes\")");
        auto scenes = top.find("scenes");
        if (scenes == top.end()) return fail("", "the list needs \"scenes\"");
        if (!scenes->is_array())
            return fail("/scenes", "expected an array, got " + jsonShown(*scenes));
        for (size_t i = 0; i < scenes->size(); ++i) {
            const std::string path = jsonChild("/scenes", i);
            SceneEntry entry{};
            if (Status s = readEntry((*scenes)[i], path, entry); !s) return s;
            // Runs before the new entry is added, so it can't clash with itself. Only the index
            // must be unique; names may repeat, and byName() then takes the first.
            for (const SceneEntry& earlier : entries)
                if (earlier.index == entry.index)
                    return fail(jsonChild(path, "index"),
                                "build index " + std::to_string(entry.index) + " is already \"" +
                                    earlier.name + "\"");
            entries.push_back(std::move(entry));
        }
        return Status::success();
    }

private:
    Status readEntry(const Json& value, const std::string& path, SceneEntry& entry) const {
        if (!value.is_object()) return fail(path, "expected an object, got " + jsonShown(value));
        // With all keys known to be present, the loop below is sure to fill every member of the
        // entry, including the index, which has no default.
        for (const char* key : {"index", "name", "file"})
            if (!value.contains(key))
                return fail(path, std::string("a scene needs \"") + key + "\"");
        for (auto& [key, field] : value.items()) {
            const std::string at = jsonChild(path, key);
            if (key == "index") {
                // The type test must come first, as get() is meant for numbers here. The upper
                // bound also keeps the narrowing to int below exact.
                if (!field.is_number_integer() || field.get<int64_t>() < 0 ||
                    field.get<int64_t>() > 1'000'000)
                    return fail(at, "expected a build index (0 or more), got " + jsonShown(field));
                entry.index = int(field.get<int64_t>());
            } else if (key == "name" || key == "file") {
                if (!field.is_string() || field.get_ref<const std::string&>().empty())
                    return fail(at, "expected a non-empty string, got " + jsonShown(field));
                (key == "name" ? entry.name : entry.file) = field.get<std::string>();
                if (key == "file" && !isContentRelative(entry.file))
                    return fail(at, "expected a path under content/ (as \"scenes/x.json\"), got " +
                                        jsonShown(field));
            } else {
                return fail(at, "unknown key (a scene has index, name and file)");
            }
        }
        return Status::success();
    }

    const std::string& label_;
};

}  // namespace

Status SceneList::load(const std::string& path) {
    // Cleared before reading, so an unreadable file doesn't leave the former list in place.
    entries_.clear();
    std::string text;
    if (!readTextFile(path, text)) return unreadable(path, "cannot read file");
    return loadText(text, path);
}

Status SceneList::loadText(std::string_view json, const std::string& label) {
    entries_.clear();
    Json top;
    if (Status parsed = parseJsonText(json, label, top); !parsed) return parsed;
    // Collected apart from entries_, so entries read before a bad one are dropped with it.
    std::vector<SceneEntry> entries;
    if (Status s = ListReader(label).read(top, entries); !s) return s;
    entries_ = std::move(entries);
    return Status::success();
}

// At most one entry can match, since loading refuses a repeated index. An index not in the list,
// such as -1, gives null.
const SceneEntry* SceneList::byIndex(int index) const {
    for (const SceneEntry& entry : entries_)
        if (entry.index == index) return &entry;
    return nullptr;
}

// All four forms are tried on one entry before the next is looked at. An earlier entry whose file
// is "scenes/menu.json" therefore wins "menu" over a later one named "Menu".
const SceneEntry* SceneList::byName(std::string_view nameOrPath) const {
    for (const SceneEntry& entry : entries_)
        if (sameIgnoringCase(nameOrPath, entry.name) || sameIgnoringCase(nameOrPath, entry.file) ||
            sameIgnoringCase(nameOrPath, withoutExtension(entry.file)) ||
            sameIgnoringCase(nameOrPath, stemOf(entry.file)))
            return &entry;
    return nullptr;
}

}  // namespace kestrel
