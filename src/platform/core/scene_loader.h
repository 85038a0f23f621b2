#pragma once
// Scene and object-template files: JSON trees of objects with components and field values.
//
//   { "name": "Industrial_map",
//     "objects": [
//       { "name": "Player", "tag": "Player", "layer": 0, "active": true,
//         "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [
//           { "type": "weaponselector", "enabled": true,
//             "fields": { "selectInterval": 2, "AIM": {"ref": "HUD/Crosshair"},
//                         "Weapons": [{"ref": "Player/Camera/Gun0"}], "switchsound": "switch" } }
//                         ],
//         "children": [ ... ] },
//       { "template": "Soldier", "name": "Soldier 1", "position": [4, 0, 2] } ] }
//
// The top level holds only "name" (the scene's name; the file's stem when absent) and "objects".
// Rotations are Euler degrees (z, x, y order). References name an object by its path from the
// scene's roots ("Player/Camera/Gun0"); in a template, from the template's root ("." is the root
// itself). A reference to a component or node takes the named object's first one of that class.
// Assets (sounds, templates) are named and resolved under content/ only.
//
// An object-template file (content/templates/NAME.json) is a single object entry at the top level,
// its root: { "name": "Soldier", "tag": "Enemy", "components": [...], "children": [...] }. An
// entry with "template" builds a copy of that root in place; its own name, tag, layer, active
// flag and transform, when given, replace the root's. It takes no components or children, but it
// may set fields of the template's components where it places it, so the template is written
// once and every placement of it changes with it:
//   { "template": "Player", "name": "Player", "set": [
//       { "type": "playercontroller", "fields": { "healthtext": {"ref": "HUD/Health"} } },
//       { "object": "Look/Main Camera", "type": "Camera", "enabled": true, "fields": {...} } ] }
// "object" is a path from the template's root ("." or absent: the root); the first component of
// "type" there takes the fields, after the template's own, and their references name objects of
// the placing file.
//
// Everything is checked: a key the format does not know, a class that is not registered, a field
// the class does not describe, or a value of the wrong type is an error, never skipped. Field
// values by field type: bool; int (a whole number); float (any number); string; vector2 and
// vector3 (arrays of 2 or 3 numbers); rotation (3 Euler degrees); color ([r, g, b] or
// [r, g, b, a]); reference ({"ref": "path"}, or null for none); asset (a name, or null for none);
// list (an array of the element type); enum (a value's name, "Burst", or its number).
//
// Parsing checks everything that needs no engine (JSON, classes, fields and value types) and is
// safe on a background thread; building runs on the main thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace kestrel {

class Engine;
class GameObject;
class Transform;
class SceneData;  // the parsed file; defined with the loader

struct SceneParse {
    std::shared_ptr<const SceneData> data;  // null on failure
    Status status = Status::success();
};

// `label` names the file in error lines ("content/scenes/x.json").
SceneParse parseSceneFile(const std::string& path, const std::string& label);
SceneParse parseSceneText(std::string_view text, const std::string& label);
// An object-template file is one object entry at the top level (the template's root); its
// "name" defaults to `templateName`.
SceneParse parseTemplateFile(const std::string& path, const std::string& label,
                             const std::string& templateName);
SceneParse parseTemplateText(std::string_view text, const std::string& label,
                             const std::string& templateName);
const std::string& sceneDataName(const SceneData& data);

// Creates the objects of parsed data under an open Engine::Construction (so no hook runs yet),
// as roots of the engine's build target or as children of `parent`, then sets every field and
// resolves every reference. On failure it returns the error (naming the file and JSON path) and
// the caller cancels the construction.
Status buildObjects(const SceneData& data, Engine& engine, Transform* parent,
                    std::vector<GameObject*>& roots);

}  // namespace kestrel
