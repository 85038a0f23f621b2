// Parsing of scene and template files: JSON to SceneData, checked against the class registry.
// Needs no engine, so the asynchronous scene load runs it on a background thread.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/json_reader.h"
#include "platform/core/math.h"
#include "platform/core/scene_data.h"
#include "platform/core/scene_loader.h"

namespace kestrel {
namespace {

// Walks a parsed Json tree and fills the scene structures, stopping at the first error. parseText
// enters through parseScene for a scene or parseObject for a template's single root; objects lead
// to components, components to fields, and parseValue picks the reader for each field type. A
// failure carries the path of the bad entry and may leave the output half filled, so the caller
// has to drop it. Classes, fields and enum values are looked up here; the objects, assets and
// operations that the file names are not.
class Parser {
public:
    // The root is depth 0 and each step into "children" adds one, so an object at depth 200 is
    // accepted and a child of it is refused. Lists inside fields do not count, because their
    // nesting follows the registered field type and not the file.
    static constexpr int kMaxDepth = 200;

    Parser(const std::string& label, bool isTemplate) : label_(label), isTemplate_(isTemplate) {}

    // Keys and names from the file may hold control characters; the line stays one line.
    Status fail(const std::string& path, const std::string& message) const {
        return jsonFailure(label_, path, message);
    }

    // Both keys are optional: {} gives a scene with no roots that keeps the name parseText took
    // from the label. An unknown key is an error, so a misspelt "objects" can't load as an empty
    // scene.
    Status parseScene(const Json& top, SceneData& data) const {
        if (!top.is_object()) return fail("", "expected an object, got " + jsonShown(top));
        for (auto& [key, value] : top.items()) {
            const std::string path = jsonChild("", key);
            if (key == "name") {
                if (!value.is_string())
                    return fail(path, "expected a string, got " + jsonShown(value));
                data.name = value.get<std::string>();
            } else if (key == "objects") {
                if (!value.is_array())
                    return fail(path, "expected an array, got " + jsonShown(value));
                for (size_t i = 0; i < value.size(); ++i) {
                    SceneObject& object = data.roots.emplace_back();
                    // The reference into data.roots holds during this call because parseObject
                    // only grows containers inside the object it was given.
                    if (Status s = parseObject(value[i], jsonChild(path, i), object); !s) return s;
                }
            } else {
                return fail(path, "unknown key (a scene file has \"name\" and \"objects\")");
            }
        }
        return Status::success();
    }

    // A template's root may leave out its name: it is then the template's name.
    Status parseObject(const Json& entry, const std::string& path, SceneObject& object,
                       const std::string* defaultName = nullptr, int depth = 0) const {
        object.path = path;
        // Parsing and building recurse per level; a runaway file must not exhaust the stack.
        if (depth > kMaxDepth)
            return fail(path,
                        "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // Set ahead of the loop, so that a "name" key in the file replaces it.
        if (defaultName) object.name = *defaultName;
        if (!entry.is_object()) return fail(path, "expected an object, got " + jsonShown(entry));
        // Read before the loop because templateName decides whether "components", "children" and
        // "set" are allowed, whatever order the keys come in. The name test also refuses an empty
        // string, so from here on an empty templateName means that the object is not a template
        // instance.
        if (auto found = entry.find("template"); found != entry.end()) {
            const std::string at = jsonChild(path, "template");
            if (!found->is_string()) return fail(at, "expected a string, got " + jsonShown(*found));
            object.templateName = found->get<std::string>();
            if (!isPlainTemplateName(object.templateName))
                return fail(at, "bad template name " + jsonShown(*found) +
                                    ": a template is named by its file name under templates/");
        } else if (!entry.contains("name") && !defaultName) {
            // A template instance may leave out its name; object.name then stays as SceneObject
            // initialised it.
            return fail(path, "an object needs a \"name\"");
        }
        for (auto& [key, value] : entry.items()) {
            const std::string at = jsonChild(path, key);
            if (key == "template") continue;
            if (key == "name") {
                if (!value.is_string())
                    return fail(at, "expected a string, got " + jsonShown(value));
                object.name = value.get<std::string>();
                if (object.name.find('/') != std::string::npos)
                    return fail(at,
                                "an object name can't contain '/', which separates the names "
                                "of a reference path");
            } else if (key == "tag") {
                // The type test has to come first, since get_ref throws on a value that is not a
                // string.
                if (!value.is_string() || value.get_ref<const std::string&>().empty())
                    return fail(at, "expected a tag name, got " + jsonShown(value));
                object.tag = value.get<std::string>();
            } else if (key == "layer") {
                // A local, so that object.layer changes only after the range check. readInt takes
                // 5.0 as 5, while -1, 32 and 5.5 are refused.
                int layer = 0;
                if (!readInt(value, layer) || layer < 0 || layer > 31)
                    return fail(at, "expected a layer from 0 to 31, got " + jsonShown(value));
                object.layer = layer;
            } else if (key == "active") {
                if (!value.is_boolean())
                    return fail(at, "expected true or false, got " + jsonShown(value));
                object.active = value.get<bool>();
            } else if (key == "position" || key == "scale" || key == "rotation") {
                // readNumbers fills the first three of the four components and Vector3(v) keeps
                // just those. A rotation is written as three Euler angles and stored converted, so
                // an array of four numbers is an error here.
                Vector4 v;
                if (Status s = readNumbers(value, at, 3, 3, v); !s) return s;
                if (key == "position")
                    object.position = Vector3(v);
                else if (key == "scale")
                    object.scale = Vector3(v);
                else
                    object.rotation = math::fromEuler(Vector3(v));
            } else if (key == "components" || key == "children") {
                // Tested before the value is looked at, so even an empty array is refused on an
                // instance.
                if (!object.templateName.empty())
                    return fail(at, "a template instance takes no " + key +
                                        "; give them to the template itself");
                if (!value.is_array())
                    return fail(at, "expected an array, got " + jsonShown(value));
                for (size_t i = 0; i < value.size(); ++i) {
                    // Only the chosen branch is evaluated, so one container grows per entry. A
                    // child gets no default name and therefore needs a "name" or a "template" of
                    // its own; depth + 1 is what makes kMaxDepth take effect.
                    Status s =
                        key == "components"
                            ? parseComponent(value[i], jsonChild(at, i),
                                             object.components.emplace_back())
                            : parseObject(value[i], jsonChild(at, i),
                                          object.children.emplace_back(), nullptr, depth + 1);
                    if (!s) return s;
                }
            } else if (key == "set") {
                if (object.templateName.empty())
                    return fail(at, "only a template instance takes \"set\"");
                if (Status s = parseSettings(value, at, object); !s) return s;
            } else {
                return fail(at,
                            "unknown key (an object has name, tag, layer, active, position, "
                            "rotation, scale, components, children, template or set)");
            }
        }
        return Status::success();
    }

private:
    // A template instance's "set": [{"object": "Look/Main Camera", "type": "Camera", "fields":
    // {...}}], the fields this placement gives components of the template's objects ("object"
    // is a path from the template's root, "." or absent for the root itself).
    Status parseSettings(const Json& value, const std::string& path, SceneObject& object) const {
        if (!value.is_array()) return fail(path, "expected an array, got " + jsonShown(value));
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string at = jsonChild(path, i);
            if (!value[i].is_object())
                return fail(at, "expected an object, got " + jsonShown(value[i]));
            SceneSetting& setting = object.settings.emplace_back();
            // A copy, because "object" has to be taken out before parseComponent, which refuses
            // keys it does not know. {"object": "Look", "type": "Camera"} gives setting.object
            // "Look" and hands on {"type": "Camera"}.
            Json component = value[i];
            if (auto found = component.find("object"); found != component.end()) {
                if (!found->is_string())
                    return fail(jsonChild(at, "object"),
                                "expected a path in the template, got " + jsonShown(*found));
                setting.object = found->get<std::string>();
                // Erasing invalidates found, so its text is copied out first.
                component.erase(found);
            }
            if (Status s = parseComponent(component, at, setting.component); !s) return s;
        }
        return Status::success();
    }

    // Serves both an object's component and an entry of "set". The class is resolved before the
    // other keys are read, since "enabled" and "fields" can be checked only against its registry
    // entry.
    Status parseComponent(const Json& entry, const std::string& path,
                          SceneComponent& component) const {
        component.path = path;
        if (!entry.is_object()) return fail(path, "expected an object, got " + jsonShown(entry));
        auto type = entry.find("type");
        if (type == entry.end()) return fail(path, "a component needs a \"type\"");
        const std::string typePath = jsonChild(path, "type");
        if (!type->is_string())
            return fail(typePath, "expected a class name, got " + jsonShown(*type));
        // Refers to the string held inside entry, so it is valid only while entry lives unchanged.
        const std::string& className = type->get_ref<const std::string&>();
        component.info = ClassRegistry::instance().find(className);
        if (!component.info) return fail(typePath, "unknown class " + jsonShown(*type));
        if (!component.info->create)
            return fail(typePath, "class " + jsonShown(*type) + " can't be created from a file");

        for (auto& [key, value] : entry.items()) {
            const std::string at = jsonChild(path, key);
            if (key == "type") continue;
            if (key == "enabled") {
                if (!component.info->isBehaviour)
                    return fail(at, className + " is not a behaviour and has no enabled flag");
                if (!value.is_boolean())
                    return fail(at, "expected true or false, got " + jsonShown(value));
                component.enabled = value.get<bool>();
            } else if (key == "fields") {
                if (!value.is_object())
                    return fail(at, "expected an object, got " + jsonShown(value));
                for (auto& [fieldName, fieldValue] : value.items()) {
                    const std::string fieldPath = jsonChild(at, fieldName);
                    const FieldInfo* field = component.info->findField(fieldName);
                    if (!field)
                        return fail(fieldPath, className + " has no field \"" + fieldName + "\"");
                    // Only fields present in the file get an entry, so a field that was left out
                    // stays distinct from one set to null.
                    SceneField& out = component.fields.emplace_back(SceneField{field, {}});
                    if (Status s = parseValue(fieldValue, fieldPath, *field->type, out.value); !s)
                        return s;
                }
            } else {
                return fail(at, "unknown key (a component has type, enabled and fields)");
            }
        }
        return Status::success();
    }

    // Stores the value in the member of out that suits the kind: flag, integer, number, text,
    // vector, rotation or items. The kind and path are set before reading, so a null asset,
    // reference or binding still yields a typed value, with its text left unwritten.
    Status parseValue(const Json& value, const std::string& path, const FieldType& type,
                      SceneValue& out) const {
        out.kind = type.kind;
        out.path = path;
        switch (type.kind) {
            case FieldKind::Bool:
                if (!value.is_boolean())
                    return fail(path, "expected true or false, got " + jsonShown(value));
                out.flag = value.get<bool>();
                return Status::success();
            case FieldKind::Int:
                if (!readInt(value, out.integer))
                    return fail(path, "expected an integer, got " + jsonShown(value));
                return Status::success();
            case FieldKind::Float:
                if (!readFloat(value, out.number))
                    return fail(path, "expected a number, got " + jsonShown(value));
                return Status::success();
            case FieldKind::String:
                if (!value.is_string())
                    return fail(path, "expected a string, got " + jsonShown(value));
                out.text = value.get<std::string>();
                return Status::success();
            case FieldKind::Vector2:
                return readNumbers(value, path, 2, 2, out.vector);
            case FieldKind::Vector3:
                return readNumbers(value, path, 3, 3, out.vector);
            case FieldKind::Color:
                // With three numbers the fourth component keeps its initial value: [1, 0.5, 0]
                // writes components 0 to 2 only.
                return readNumbers(value, path, 3, 4, out.vector);
            case FieldKind::Quaternion: {
                // The file gives three Euler angles; four quaternion components would fail the
                // size check.
                Vector4 degrees;
                if (Status s = readNumbers(value, path, 3, 3, degrees); !s) return s;
                out.rotation = math::fromEuler(Vector3(degrees));
                return Status::success();
            }
            case FieldKind::Reference:
                return parseReference(value, path, out);
            case FieldKind::Binding:
                return parseBinding(value, path, out);
            case FieldKind::Enum:
                return parseEnum(value, path, type, out);
            case FieldKind::Asset:
                // null means no asset and leaves out.text unwritten, whereas an empty string is an
                // error.
                if (value.is_null()) return Status::success();
                if (!value.is_string() || value.get_ref<const std::string&>().empty())
                    return fail(path, std::string("expected the name of a ") + type.typeName +
                                          " or null, got " + jsonShown(value));
                out.text = value.get<std::string>();
                return Status::success();
            case FieldKind::List:
                assert(type.element && type.listResize && type.listAt &&
                       "a list FieldType needs its element type and accessors");
                // A control's bindings were once one binding: such files still read, as a list
                // of that one (or of none, for null).
                if (type.element->kind == FieldKind::Binding && !value.is_array()) {
                    if (value.is_null()) return Status::success();
                    out.items.resize(1);
                    // The item gets the list's own path with no index, because the file has no
                    // array there and an error must point at what is written.
                    return parseValue(value, path, *type.element, out.items[0]);
                }
                if (!value.is_array())
                    return fail(path, "expected an array, got " + jsonShown(value));
                // Sized once, so the slots do not move while they are filled: [4, 7] goes to
                // items[0] and items[1], and [] gives an empty list. An element type may be a list
                // itself, and the call then recurses one type level down.
                out.items.resize(value.size());
                for (size_t i = 0; i < value.size(); ++i)
                    if (Status s =
                            parseValue(value[i], jsonChild(path, i), *type.element, out.items[i]);
                        !s)
                        return s;
                return Status::success();
        }
        // Reached when type.kind matches no case above, so such a field fails the parse and does
        // not pass as a value that was never filled.
        return fail(path, "field type the scene loader does not know");
    }

    // By a value's name or its number; either must be one the enum names.
    Status parseEnum(const Json& value, const std::string& path, const FieldType& type,
                     SceneValue& out) const {
        assert(type.enumeration && "an enum FieldType needs its value names");
        const EnumInfo& names = *type.enumeration;
        const EnumValue* found = nullptr;
        int number = 0;
        // readInt lets 2.0 stand for 2. A value that is neither a string nor a whole number leaves
        // found null and ends in the same error as an unknown name.
        if (value.is_string())
            found = names.find(value.get_ref<const std::string&>());
        else if (readInt(value, number))
            found = names.find(number);
        if (!found)
            return fail(path, "expected a " + names.typeName + ": " + names.allowed() + "; got " +
                                  jsonShown(value));
        // The number is stored whichever way the file named the value, so a reader of out sees a
        // single form.
        out.integer = found->value;
        return Status::success();
    }

    // Fills out together with parseReference, which puts the target's path in out.text; the
    // operation and argument have members of their own. A null binding succeeds and leaves all
    // three unwritten.
    Status parseBinding(const Json& value, const std::string& path, SceneValue& out) const {
        if (value.is_null()) return Status::success();
        if (!value.is_object())
            return fail(
                path, "expected {\"target\": {\"ref\": \"path\"}, \"operation\": \"name\"}, got " +
                          jsonShown(value));
        for (auto item = value.begin(); item != value.end(); ++item)
            if (item.key() != "target" && item.key() != "operation" && item.key() != "argument")
                return fail(jsonChild(path, item.key()),
                            "unknown key (a binding has target, operation and argument)");
        // Checked here because parseReference accepts null as "no reference", while a binding must
        // have a target. contains goes before operator[], which must not be given an absent key on
        // a const Json.
        if (!value.contains("target") || value["target"].is_null())
            return fail(path, "a binding needs a target");
        if (Status s = parseReference(value["target"], jsonChild(path, "target"), out); !s)
            return s;
        // A null pointer stands for an absent key, so one test covers an operation that is
        // missing, not a string or empty.
        const Json* operation = value.contains("operation") ? &value["operation"] : nullptr;
        if (!operation || !operation->is_string() ||
            operation->get_ref<const std::string&>().empty())
            return fail(jsonChild(path, "operation"),
                        "expected the name of an operation, got " +
                            (operation ? jsonShown(*operation) : std::string("nothing")));
        out.operation = operation->get<std::string>();
        // Without the key out.argument keeps its initial state. An explicit null is different: it
        // matches no branch below and is refused.
        if (!value.contains("argument")) return Status::success();
        const Json& argument = value["argument"];
        const std::string argumentPath = jsonChild(path, "argument");
        // The order of the tests matters: is_number is also true for integers, so
        // is_number_integer has to precede it. That way 3 is stored as an int and 3.0 as a float.
        if (argument.is_boolean()) {
            out.argument = argument.get<bool>();
        } else if (argument.is_number_integer()) {
            int whole = 0;
            // The value is already known to be an integer, so its range is the one reason readInt
            // can fail here.
            if (!readInt(argument, whole)) return fail(argumentPath, "integer out of range");
            out.argument = whole;
        } else if (argument.is_number()) {
            out.argument = argument.get<float>();
        } else if (argument.is_string()) {
            out.argument = argument.get<std::string>();
        } else if (argument.is_array()) {
            Vector4 numbers;
            if (Status s = readNumbers(argument, argumentPath, 3, 3, numbers); !s) return s;
            out.argument = Vector3(numbers);
        } else {
            return fail(argumentPath, "expected a bool, a number, a string or 3 numbers, got " +
                                          jsonShown(argument));
        }
        return Status::success();
    }

    // null succeeds and leaves out.text as it was. Otherwise the object must hold "ref" and
    // nothing else, which the size test enforces. Only the form of the path is checked, not
    // whether an object of that name exists.
    Status parseReference(const Json& value, const std::string& path, SceneValue& out) const {
        if (value.is_null()) return Status::success();
        const std::string expected = "expected {\"ref\": \"path\"} or null, got ";
        if (!value.is_object() || value.size() != 1 || !value.contains("ref"))
            return fail(path, expected + jsonShown(value));
        const Json& target = value["ref"];
        const std::string refPath = jsonChild(path, "ref");
        if (!target.is_string()) return fail(refPath, "expected a path, got " + jsonShown(target));
        out.text = target.get<std::string>();
        if (out.text == ".") {
            if (!isTemplate_)
                return fail(refPath,
                            "\".\" names a template's root; a scene path starts with a "
                            "root object's name");
            return Status::success();
        }
        // The empty test comes first, since front and back are undefined on an empty string.
        // "Player/Camera" passes; "/Player", "Player/" and "Player//Camera" fail, as each contains
        // an empty name.
        if (out.text.empty() || out.text.front() == '/' || out.text.back() == '/' ||
            out.text.find("//") != std::string::npos)
            return fail(refPath, "bad path " + jsonShown(target) +
                                     ": names of objects separated by '/', as \"Player/Camera\"");
        return Status::success();
    }

    // Returns false, with out untouched, for anything that is not a whole number within the range
    // of int. Callers word the error themselves.
    static bool readInt(const Json& value, int& out) {
        if (value.is_number_integer()) {
            // Both signed and unsigned JSON integers; compare as wide values before narrowing.
            if (value.is_number_unsigned()) {
                // Has to be read as unsigned: 18446744073709551615 taken as int64_t would turn
                // into -1 and pass the signed range check.
                const auto u = value.get<uint64_t>();
                if (u > uint64_t(std::numeric_limits<int>::max())) return false;
                out = int(u);
                return true;
            }
            const auto i = value.get<int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                return false;
            out = int(i);
            return true;
        }
        // Tools that write every number as a double still mean 2 by 2.0.
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // The range is tested before the cast because converting an out-of-range double to int
            // is undefined. 2.5 differs from its floor, 2, and fails; infinity equals its own
            // floor but exceeds the maximum.
            if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return false;
            out = int(d);
            return true;
        }
        return false;
    }

    // Takes JSON integers as well as fractions and leaves out untouched on failure. 1e39 is a
    // valid double but is refused, since no float can hold it.
    static bool readFloat(const Json& value, float& out) {
        if (!value.is_number()) return false;
        const double d = value.get<double>();
        if (!std::isfinite(float(d))) return false;  // beyond the range of a float
        out = float(d);
        return true;
    }

    // Accepts from least to most numbers; most must not exceed 4, as out has four components.
    // Components beyond the array's length keep their previous values, and a failure midway leaves
    // the earlier ones written.
    Status readNumbers(const Json& value, const std::string& path, size_t least, size_t most,
                       Vector4& out) const {
        // The message names only the two ends of the range, which is complete as long as most is
        // at most least + 1, as with 3 or 4.
        const std::string expected =
            least == most ? "expected an array of " + std::to_string(least) + " numbers, got "
                          : "expected an array of " + std::to_string(least) + " or " +
                                std::to_string(most) + " numbers, got ";
        if (!value.is_array() || value.size() < least || value.size() > most)
            return fail(path, expected + jsonShown(value));
        for (size_t i = 0; i < value.size(); ++i)
            if (!readFloat(value[i], out[int(i)]))
                return fail(jsonChild(path, i), "expected a number, got " + jsonShown(value[i]));
        return Status::success();
    }

    // A reference, so the string passed to the constructor has to outlive the parser.
    const std::string& label_;
    // Read only by parseReference, to decide whether "." may name the root.
    bool isTemplate_;
};

// Cuts the directory, with either kind of slash, and then the last extension:
// "scenes/level1.v2.json" gives "level1.v2".
std::string stemOf(const std::string& label) {
    const size_t slash = label.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? label : label.substr(slash + 1);
    // A dot at position 0 is kept, so ".json" stays whole and does not become an empty name.
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.erase(dot);
    return stem;
}

// The common path of all four public parse functions. A null templateName means a scene file;
// otherwise the whole document is one object, the template's root. The result holds data only when
// its status is a success.
SceneParse parseText(std::string_view text, const std::string& label,
                     const std::string* templateName) {
    SceneParse result;
    Json top;
    if (Status parsed = parseJsonText(text, label, top); !parsed) {
        result.status = std::move(parsed);
        return result;
    }
    auto data = std::make_shared<SceneData>();
    data->label = label;
    data->isTemplate = templateName != nullptr;
    // The checks above test every type before reading, but bad data must never escape as an
    // exception into the frame loop, whatever a future check forgets.
    try {
        // Given data->label because the parser keeps a reference, and data outlives it.
        Parser parser(data->label, data->isTemplate);
        if (templateName) {
            // The template keeps this name even if its root object has a "name" of its own.
            data->name = *templateName;
            result.status = parser.parseObject(top, "", data->roots.emplace_back(), templateName);
        } else {
            data->name = stemOf(label);
            result.status = parser.parseScene(top, *data);
        }
    } catch (const std::exception& error) {
        // Turns whatever derives from std::exception, the JSON library's type errors included,
        // into an ordinary Malformed failure.
        result.status = Status::failure(FailureKind::Malformed, {label, 0, 0, {}}, error.what());
    }
    // On failure data is dropped here, so a half-filled tree never reaches the caller.
    if (result.status) result.data = std::move(data);
    return result;
}

// path is what gets opened; label is what errors show and what a scene's default name is cut from.
SceneParse parseFile(const std::string& path, const std::string& label,
                     const std::string* templateName) {
    std::string text;
    if (!readTextFile(path, text)) return {nullptr, unreadable(label, "cannot read file")};
    return parseText(text, label, templateName);
}

}  // namespace

// Accepts a bare file name such as "enemy" or "enemy.v2". It refuses "a/b", "a\b", ".hidden" and
// "a..b", so an accepted name can't lead out of the directory it is appended to.
bool isPlainTemplateName(std::string_view name) {
    // A NUL would end the file name early and open another template than the one named.
    const bool hasControl = std::any_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and names
        // with UTF-8 letters would count as control characters.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // The empty test must stay ahead of front(), which is undefined on an empty view.
    return !name.empty() && !hasControl && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

SceneParse parseSceneFile(const std::string& path, const std::string& label) {
    return parseFile(path, label, nullptr);
}

SceneParse parseSceneText(std::string_view text, const std::string& label) {
    return parseText(text, label, nullptr);
}

// Passing the address, never null, is what selects template mode in parseText.
SceneParse parseTemplateFile(const std::string& path, const std::string& label,
                             const std::string& templateName) {
    return parseFile(path, label, &templateName);
}

SceneParse parseTemplateText(std::string_view text, const std::string& label,
                             const std::string& templateName) {
    return parseText(text, label, &templateName);
}

// The reference points into data and is valid only as long as data is.
const std::string& sceneDataName(const SceneData& data) {
    return data.name;
}

}  // namespace kestrel
