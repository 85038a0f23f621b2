#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_CORE
#error "scene_data.h is private to its module: include platform/core/scene_loader.h instead"
#endif
// The parsed form of a scene or object-template file (private to the platform). Parsing has
// already checked every class, field and value type against the class registry, so building only
// has to create objects, resolve reference paths and load assets, the parts that need an engine.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/core/reflection.h"

namespace kestrel {

// One field value, already converted to the field's type. Which members hold it depends on kind.
struct SceneValue {
    FieldKind kind = FieldKind::Bool;
    bool flag = false;                // Bool
    int integer = 0;                  // Int; Enum (the value's number)
    float number = 0;                 // Float
    Vector4 vector{0, 0, 0, 1};       // Vector2 (x, y), Vector3 (x, y, z), Color (r, g, b, a)
    Quaternion rotation{1, 0, 0, 0};  // Quaternion
    std::string text;                 // String; Asset name; Reference path ("" = none, also for
                                      // an asset written as null)
    std::vector<SceneValue> items;    // List
    std::string operation;            // Binding (text holds the target's path)
    Arg argument;                     // Binding
    std::string path;                 // JSON path of the value, for faults found while building
};

struct SceneField {
    const FieldInfo* field;
    SceneValue value;
};

struct SceneComponent {
    const ClassInfo* info;
    std::optional<bool> enabled;  // behaviours only
    std::vector<SceneField> fields;
    std::string path;
};

// Fields a template instance gives the first component of a class on one of the template's
// objects, written after the template's own (so they win); their references are the placing
// file's.
struct SceneSetting {
    std::string object = ".";  // path from the template's root
    SceneComponent component;
};

struct SceneObject {
    std::string name;  // for a template instance, empty keeps the template root's name
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;  // absent: active, or the template root's own flag
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::string templateName;  // non-empty: an instance of content/templates/NAME.json
    std::vector<SceneComponent> components;
    std::vector<SceneObject> children;
    std::vector<SceneSetting> settings;  // template instances only
    std::string path;  // JSON path of the entry ("/objects/2", "" for a template's root)
};

class SceneData {
public:
    std::string label;  // names the file in error lines
    std::string name;
    // A template has exactly one root, and its reference paths start from that root.
    bool isTemplate = false;
    std::vector<SceneObject> roots;
};

// A template name that stays inside content/templates/: not empty, no path separators, no "..",
// not hidden, no control characters.
bool isPlainTemplateName(std::string_view name);

}  // namespace kestrel
