/*
 * Loads object templates on first use and shares each parsed result through a cache keyed by name.
 * get() fills the cache from disk, add() fills it from text, and setNumber() fetches through get()
 * and swaps in an edited copy. Cached data is not changed in place, so whoever already holds a
 * template keeps the values it was given. Names are checked before they become part of a path.
 */
#include "platform/core/template_library.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/scene_data.h"

namespace kestrel {
namespace {

Status badName(std::string_view name) {
    return Status::failure(printable("bad template name \"" + std::string(name) +
                                     "\": a template is named by its file name under templates/"));
}

}  // namespace

std::shared_ptr<const SceneData> TemplateLibrary::get(std::string_view name, Status& status) {
    if (!isPlainTemplateName(name)) {
        status = badName(name);
        return nullptr;
    }
    const std::string key(name);
    if (auto found = cache_.find(key); found != cache_.end()) {
        status = Status::success();
        return found->second;
    }
    const std::string label = "content/templates/" + key + ".json";
    // For the name Bullet, a content directory of game gives game/templates/Bullet.json and an
    // empty one gives templates/Bullet.json; the label in messages is the same for both.
    const std::string file =
        (contentDir_.empty() ? std::string("templates/") : contentDir_ + "/templates/") + key +
        ".json";
    std::error_code error;
    // The error_code overload returns false on an error instead of throwing, so a path that cannot
    // be examined is also reported as an unknown template.
    if (!std::filesystem::is_regular_file(file, error)) {
        status =
            Status::failure(printable("unknown template \"" + key + "\" (no file " + label + ")"));
        return nullptr;
    }
    // Failures are not kept: each use reports its error again, and a fixed file is read anew.
    SceneParse parsed = parseTemplateFile(file, label, key);
    status = parsed.status;
    if (!parsed.data) return nullptr;
    cache_[key] = parsed.data;
    return parsed.data;
}

Status TemplateLibrary::add(std::string_view name, std::string_view json) {
    if (!isPlainTemplateName(name)) return badName(name);
    const std::string key(name);
    SceneParse parsed = parseTemplateText(json, "content/templates/" + key + ".json", key);
    if (!parsed.data) return parsed.status;
    cache_[key] = parsed.data;
    return Status::success();
}

Status TemplateLibrary::setNumber(std::string_view name, const ClassInfo& component,
                                  std::string_view fieldName, float value) {
    Status status = Status::success();
    const std::shared_ptr<const SceneData> data = get(name, status);
    if (!data) return status;
    const FieldInfo* field = component.findField(fieldName);
    if (!field || field->type->kind != FieldKind::Float)
        return Status::failure(
            printable(component.name + " has no float field \"" + std::string(fieldName) + "\""));
    const std::vector<SceneComponent>& parts = data->roots.front().components;
    // Classes are matched by the address of their ClassInfo, and the first match wins.
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const SceneComponent& part) {
        return part.info == &component;
    });
    if (found == parts.end())
        return Status::failure(printable("template \"" + std::string(name) + "\" has no " +
                                         component.name + " on its root"));
    // The root already sets this exact value, so the copy below is skipped.
    for (const SceneField& set : found->fields)
        if (set.field == field && set.value.number == value) return Status::success();
    auto edited = std::make_shared<SceneData>(*data);
    // The iterator found points into the shared original, so its index is used to reach the same
    // component in the copy.
    SceneComponent& part = edited->roots.front().components[size_t(found - parts.begin())];
    auto same = std::find_if(part.fields.begin(), part.fields.end(),
                             [&](const SceneField& set) { return set.field == field; });
    // The template did not set this field, so an entry is added; push_back may move the vector's
    // storage, hence the fresh iterator.
    if (same == part.fields.end()) {
        SceneValue number;
        number.kind = FieldKind::Float;
        part.fields.push_back({field, number});
        same = part.fields.end() - 1;
    }
    same->value.number = value;
    cache_[std::string(name)] = std::move(edited);
    return Status::success();
}

const FieldType* FieldTraits<TemplateRef>::type() {
    static const FieldType t{
        .kind = FieldKind::Asset,
        .typeName = "template",
        .loadAsset = [](void* member, const std::string& name, Engine& engine) -> Status {
            Status status = Status::success();
            // Besides checking the name, get() leaves the parsed template in the cache for later
            // use. On failure the member keeps its old name.
            if (!engine.templates().get(name, status)) return status;
            static_cast<TemplateRef*>(member)->name = name;
            return Status::success();
        }};
    return &t;
}

}  // namespace kestrel
