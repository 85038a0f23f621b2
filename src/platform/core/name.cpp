/*
 * Keeps one process-wide table, guarded by a mutex, in which a text's id is its index in a list
 * that only grows, so equal texts get equal ids.
 */
#include "platform/core/name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace kestrel {
namespace {

struct NameTable {
    std::mutex mutex;  // the background scene parser interns too
    // A deque, because appending leaves its strings in place: the keys of ids are views into them.
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};

NameTable& table() {
    static NameTable names;
    return names;
}

}  // namespace

Name::Name(std::string_view text) {
    NameTable& names = table();
    std::lock_guard lock(names.mutex);
    auto found = names.ids.find(text);
    if (found != names.ids.end()) {
        id_ = found->second;
        return;
    }
    id_ = uint32_t(names.texts.size());
    names.texts.emplace_back(text);
    names.ids.emplace(names.texts.back(), id_);
}

Name Name::find(std::string_view text) {
    NameTable& names = table();
    std::lock_guard lock(names.mutex);
    Name found;
    if (auto it = names.ids.find(text); it != names.ids.end()) found.id_ = it->second;
    return found;
}

// The reference outlives the lock because stored texts are neither moved nor changed.
const std::string& Name::str() const {
    NameTable& names = table();
    std::lock_guard lock(names.mutex);
    return names.texts[id_];
}

}  // namespace kestrel
