#pragma once
// Object templates by name: content/templates/NAME.json, parsed once and kept. The file format
// is in scene_loader.h (one object entry at the top level). Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/reflection.h"
#include "platform/core/scene_loader.h"

namespace kestrel {

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}
    // The parsed template, or null with the status saying why (unknown name, bad file, a name
    // that is not a plain file name). A name that is empty, contains '/', '\\' or "..", or starts
    // with '.' is refused: it must not reach outside content/templates/. Failures are not
    // cached. Error lines name the file as "content/templates/NAME.json".
    std::shared_ptr<const SceneData> get(std::string_view name, Status& status);
    // Registers a template from text (tests, generated content), replacing one of that name.
    Status add(std::string_view name, std::string_view json);
    // Sets a float field of the first `component` on the template's root, so that every copy
    // made from now on starts with `value` (a tuning panel's edit of what a launcher fires).
    // Copies made before keep theirs; so does a copy being built, which holds the old data.
    // Fails, saying why, for an unknown template, a class without that float field, or a root
    // without that component.
    Status setNumber(std::string_view name, const ClassInfo& component, std::string_view field,
                     float value);

private:
    std::string contentDir_;
    std::unordered_map<std::string, std::shared_ptr<const SceneData>> cache_;
};

// A scene field naming an object template ("Bullet"); checked to exist when the scene loads.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

template <>
struct FieldTraits<TemplateRef> {
    static const FieldType* type();
};

}  // namespace kestrel
