// Building parsed scene data into objects: first every object and component (template instances
// included), then every field, so that a reference may name any object of the file, before or
// after its own. Runs on the main thread under an open Engine::Construction: no hook runs here.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_reader.h"
#include "platform/core/messages.h"
#include "platform/core/scene_data.h"
#include "platform/core/scene_loader.h"
#include "platform/core/template_library.h"

namespace kestrel {
namespace {

// One file being built: the scene, or one instance of a template inside it.
struct BuildContext {
    // Not owned: the caller keeps the top file's data alive for the whole build, and keepAlive_
    // does so for each template's.
    const SceneData* data;
    // Where this template instance was asked for ("content/scenes/x.json: /objects/3/template: "),
    // so a fault inside a template also names the entry that used it. Empty for the top file.
    std::string usedAt;
    // Null in a scene, and in a template until its whole tree has been created. resolve() chooses
    // its starting point by this pointer alone, so it must be set before any path of the template
    // is looked up.
    GameObject* templateRoot = nullptr;  // reference paths of a template start here
    // Filled for the top file. The context of a template instance leaves it empty, since its paths
    // start at templateRoot.
    std::vector<GameObject*> roots;      // reference paths of a scene start among these
};

// A component whose fields are written in the second pass.
struct PendingFields {
    Component* component;
    // Points into the const parsed tree, whose vectors no longer change, so the address holds
    // until the second pass.
    const SceneComponent* source;
    // The file that wrote the fields, which for a placement's settings is not the file that
    // declared the component. It decides where references start and which prefix an error gets.
    const BuildContext* context;
};

// Does one build and is then thrown away. The first pass creates objects depth first and queues
// their fields in pending_; the second writes the queue in order, so a later entry for the same
// member replaces an earlier one. The queue holds bare pointers into contexts_ and the parsed
// data, so both must live until the queue has been written.
class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}

    // Runs both passes. A failure returns at once and leaves the objects made so far in place;
    // undoing them is the caller's part. `roots` is touched only after everything has succeeded.
    Status build(const SceneData& data, Transform* parent, std::vector<GameObject*>& roots) {
        BuildContext& top = newContext(data, "");
        for (const SceneObject& entry : data.roots) {
            GameObject* made = nullptr;
            if (Status s = buildObject(entry, parent, top, made); !s) return s;
            top.roots.push_back(made);
        }
        // Has to come before the field pass, or references inside a template built on its own
        // would be looked up among the roots instead of below its root. Queued entries point to
        // this context, so they see the change.
        if (data.isTemplate && !top.roots.empty()) top.templateRoot = top.roots.front();
        // Nothing joins the queue during this pass, so the loop's references stay valid. By now
        // each object exists and carries its final name, which is what lets a reference point
        // forward in the file.
        for (const PendingFields& pending : pending_)
            for (const SceneField& field : pending.source->fields) {
                void* member = field.field->address(*pending.component);
                if (Status s = write(field.value, *field.field->type, member, *pending.context); !s)
                    return s;
            }
        // Appends, so whatever the caller already had in `roots` stays in front.
        roots.insert(roots.end(), top.roots.begin(), top.roots.end());
        return Status::success();
    }

private:
    // Each context has its own heap block because callers and queued fields keep its address while
    // further contexts are added. Stored by value, a growing vector would move them and leave
    // those addresses dangling.
    BuildContext& newContext(const SceneData& data, std::string usedAt) {
        auto context = std::make_unique<BuildContext>();
        context->data = &data;
        context->usedAt = std::move(usedAt);
        contexts_.push_back(std::move(context));
        return *contexts_.back();
    }

    // Joins the chain of placements, the file's label, the place in the JSON and the message. For
    // a fault in a nested template, usedAt already lists each placing entry, outermost first.
    static Status fail(const BuildContext& context, const std::string& path,
                       const std::string& message) {
        // Names and paths come from the files; the line stays one line.
        return Status::failure(printable(context.usedAt + context.data->label + ": " +
                                         jsonPlace(path) + ": " + message));
    }

    // Sets just what the entry gives. A template root passes through here twice, first with its
    // own entry and then with the placing one, so a value the placement leaves out keeps the
    // template's. The active flag is left to the callers, who must set it last.
    static void applyPlacement(const SceneObject& entry, GameObject& object) {
        if (entry.tag) object.setTag(*entry.tag);
        if (entry.layer) object.setLayer(*entry.layer);
        Transform& node = object.transform();
        if (entry.position) node.setLocalPosition(*entry.position);
        if (entry.rotation) node.setLocalRotation(*entry.rotation);
        if (entry.scale) node.setLocalScale(*entry.scale);
    }

    // Creates one entry and its subtree, parent before children, and hands the object back through
    // `made`, which means something only on success. Fields are queued here, not written, because
    // the objects they refer to may not exist yet.
    Status buildObject(const SceneObject& entry, Transform* parent, BuildContext& context,
                       GameObject*& made) {
        if (!entry.templateName.empty()) return buildInstance(entry, parent, context, made);
        GameObject& object = engine_.createObject(entry.name, parent);
        made = &object;
        applyPlacement(entry, object);
        for (const SceneComponent& source : entry.components) {
            Component& component = object.addComponent(*source.info);
            // The cast is unchecked. It relies on the parser storing `enabled` for behaviours
            // only.
            if (source.enabled) static_cast<Behaviour&>(component).setEnabled(*source.enabled);
            pending_.push_back({&component, &source, &context});
        }
        for (const SceneObject& child : entry.children) {
            GameObject* built = nullptr;
            if (Status s = buildObject(child, &object.transform(), context, built); !s) return s;
        }
        // Last, so that the whole subtree is in place when the object turns inactive.
        if (entry.active && !*entry.active) object.setActive(false);
        return Status::success();
    }

    // Builds a copy of the template's root through buildObject(), so templates may nest, then lays
    // the placing entry's own values over it.
    Status buildInstance(const SceneObject& entry, Transform* parent, BuildContext& context,
                         GameObject*& made) {
        const std::string at = jsonChild(entry.path, "template");
        // Checked before anything is built, since a template that contains itself would recurse
        // without end. With X, A and B on the stack, an entry asking for A matches at i = 1, and
        // the message shows "A > B > A", leaving out X, which is no part of the loop.
        for (size_t i = 0; i < templateStack_.size(); ++i)
            if (templateStack_[i] == entry.templateName) {
                std::string chain;
                for (size_t j = i; j < templateStack_.size(); ++j)
                    chain += templateStack_[j] + " > ";
                return fail(context, at,
                            "template \"" + entry.templateName + "\" contains itself (" + chain +
                                entry.templateName + ")");
            }
        Status status = Status::success();
        std::shared_ptr<const SceneData> data = engine_.templates().get(entry.templateName, status);
        if (!data) return fail(context, at, status.message());
        assert(data->isTemplate && data->roots.size() == 1 &&
               "the template library made a bad template");
        keepAlive_.push_back(data);

        // The prefix grows with each level: the placing file's own prefix, its label, then the
        // place of this "template" key.
        BuildContext& inner =
            newContext(*data, context.usedAt + context.data->label + ": " + at + ": ");
        templateStack_.push_back(entry.templateName);
        GameObject* root = nullptr;
        Status built = buildObject(data->roots.front(), parent, inner, root);
        // Popped once the subtree is done, so the stack holds just the templates that enclose the
        // current entry. The same template used twice side by side is therefore no loop.
        templateStack_.pop_back();
        if (!built) return built;
        // applySettings() looks up its objects from this root, so the assignment has to precede
        // it.
        inner.templateRoot = root;

        if (Status s = applySettings(entry, context, inner); !s) return s;
        if (!entry.name.empty()) root->setName(entry.name);
        applyPlacement(entry, *root);
        // Unlike a plain object, an instance takes the flag in both directions: true can turn on a
        // root that its template file marks inactive.
        if (entry.active) root->setActive(*entry.active);
        made = root;
        return Status::success();
    }

    // The placing file's own fields for the instance's components, queued after the template's
    // so that they win; their references resolve in the placing file.
    Status applySettings(const SceneObject& entry, const BuildContext& context,
                         const BuildContext& inner) {
        // With a template field of 5 and a setting of 8 for it, the queue holds 5 first and 8
        // after it, so the member ends at 8.
        for (const SceneSetting& setting : entry.settings) {
            const SceneComponent& source = setting.component;
            // The path is the template's, so it is looked up in `inner`, while errors are reported
            // against the placing file, where the setting stands.
            GameObject* object = resolve(setting.object, inner);
            if (!object)
                return fail(context, source.path,
                            "template \"" + entry.templateName + "\" has no object \"" +
                                setting.object + "\"");
            Component* component = nullptr;
            // Classes are compared by the address of their ClassInfo, so a component of a derived
            // class does not match.
            for (const auto& candidate : object->components())
                if (&candidate->classInfo() == source.info) {
                    component = candidate.get();
                    break;
                }
            if (!component)
                return fail(context, jsonChild(source.path, "type"),
                            "object \"" + setting.object + "\" of template \"" +
                                entry.templateName + "\" has no " +
                                detail::withoutNamespace(source.info->name));
            // Applied right away, not queued. The template's own flag was set while its tree was
            // built, so this one comes later and wins.
            if (source.enabled) static_cast<Behaviour*>(component)->setEnabled(*source.enabled);
            pending_.push_back({component, &source, &context});
        }
        return Status::success();
    }

    // Stores one converted value in `member`, calling itself for list elements. `member` must
    // really have the type that `type` describes, since the casts from void* check nothing.
    Status write(const SceneValue& value, const FieldType& type, void* member,
                 const BuildContext& context) {
        switch (type.kind) {
            case FieldKind::Bool:
                *static_cast<bool*>(member) = value.flag;
                break;
            case FieldKind::Int:
                *static_cast<int*>(member) = value.integer;
                break;
            case FieldKind::Enum:
                assert(type.setEnum && "an enum FieldType needs setEnum");
                // Goes through a function because a void* and a kind do not tell which enum type
                // the member has.
                type.setEnum(member, value.integer);
                break;
            case FieldKind::Float:
                *static_cast<float*>(member) = value.number;
                break;
            case FieldKind::String:
                *static_cast<std::string*>(member) = value.text;
                break;
            case FieldKind::Vector2:
                *static_cast<Vector2*>(member) = Vector2(value.vector);
                break;
            case FieldKind::Vector3:
                *static_cast<Vector3*>(member) = Vector3(value.vector);
                break;
            case FieldKind::Quaternion:
                *static_cast<Quaternion*>(member) = value.rotation;
                break;
            case FieldKind::Color: {
                const Vector4& c = value.vector;
                *static_cast<Color*>(member) = Color{c.r, c.g, c.b, c.a};
                break;
            }
            case FieldKind::Reference:
                return writeReference(value, type, member, context);
            case FieldKind::Binding:
                return writeBinding(value, *static_cast<Binding*>(member), context);
            case FieldKind::Asset: {
                if (value.text.empty()) break;  // null: no asset
                assert(type.loadAsset && "an asset FieldType needs loadAsset");
                if (Status s = type.loadAsset(member, value.text, engine_); !s) {
                    // A failed load ends the build unless the field type allows an empty asset. In
                    // that case the same error line is only logged and the build goes on.
                    if (!type.missingAssetIsEmpty) return fail(context, value.path, s.message());
                    engine_.log().error(fail(context, value.path, s.message()).message());
                }
                break;
            }
            case FieldKind::List:
                // Resized before any element is written, because listAt() must have an element to
                // point to. An empty array therefore leaves an empty list.
                type.listResize(member, value.items.size());
                for (size_t i = 0; i < value.items.size(); ++i)
                    if (Status s =
                            write(value.items[i], *type.element, type.listAt(member, i), context);
                        !s)
                        return s;
                break;
        }
        return Status::success();
    }

    Status writeReference(const SceneValue& value, const FieldType& type, void* member,
                          const BuildContext& context) {
        assert(type.pickTarget && type.setReference && "a reference FieldType needs its functions");
        // Null is written, not skipped, so a placement can clear a reference that its template has
        // set.
        if (value.text.empty()) {
            type.setReference(member, nullptr);
            return Status::success();
        }
        GameObject* object = resolve(value.text, context);
        if (!object)
            return fail(
                context, value.path,
                "no object \"" + value.text + "\"" +
                    (context.templateRoot ? " under the template's root" : " in the scene"));
        // The path names an object, but the member may want one of its components; pickTarget
        // makes that step and gives null when the object has none that suits.
        Object* target = type.pickTarget(*object);
        if (!target)
            return fail(context, value.path,
                        "object \"" + value.text + "\" has no " +
                            (type.targetName ? detail::withoutNamespace(type.targetName())
                                             : std::string("component of the wanted class")));
        type.setReference(member, target);
        return Status::success();
    }

    // A binding's target must answer its operation with the argument it carries, or the control
    // would do nothing the day a player taps it.
    Status writeBinding(const SceneValue& value, Binding& binding, const BuildContext& context) {
        // Reset first, so that null in a placement's settings also removes a binding made by the
        // template.
        binding = Binding{};
        if (value.operation.empty()) return Status::success();  // null: unbound
        GameObject* object = resolve(value.text, context);
        if (!object)
            return fail(
                context, value.path + "/target",
                "no object \"" + value.text + "\"" +
                    (context.templateRoot ? " under the template's root" : " in the scene"));
        // The object's own SetActive takes a bool; the components' operations are not asked.
        const bool ownOperation = value.operation == kSetActiveOperation;
        // Two flags keep two faults apart: no such operation at all, and an operation that refuses
        // this argument. If several components share the operation's name, one that accepts the
        // argument is enough.
        bool answered = ownOperation,
             fits = ownOperation && argKind(value.argument) == ArgKind::Bool;
        for (const auto& component : object->components())
            if (const OpInfo* op = component->classInfo().findOp(value.operation)) {
                answered = true;
                fits = fits || operationAccepts(*op, value.argument);
            }
        if (!answered)
            return fail(
                context, value.path + "/operation",
                "object \"" + value.text + "\" has no operation \"" + value.operation + "\"");
        if (!fits)
            return fail(context, value.path + "/argument",
                        "operation \"" + value.operation + "\" of \"" + value.text +
                            "\" can't take " + argKindName(argKind(value.argument)) + " argument");
        // The binding refers to the object and the operation's name, not to the component that
        // answered above.
        binding = Binding{Ref<GameObject>(object), value.operation, value.argument};
        return Status::success();
    }

    // The first object along the path of names; file order decides between equal names.
    static GameObject* resolve(const std::string& path, const BuildContext& context) {
        // Only a template knows "."; in a scene it is looked up like any other name.
        if (context.templateRoot && path == ".") return context.templateRoot;
        size_t begin = 0;
        GameObject* at = context.templateRoot;
        // For "Player/Camera/Gun0" the segments are [0, 6), [7, 13) and [14, 18); begin then
        // becomes 19, past the size of 18, and the loop ends. An empty segment, as after a
        // trailing slash, is looked up as an object with an empty name.
        while (begin <= path.size()) {
            size_t end = path.find('/', begin);
            if (end == std::string::npos) end = path.size();
            const std::string_view name(path.data() + begin, end - begin);
            GameObject* next = nullptr;
            // A scene path has no object to start from, so its first segment is sought among the
            // roots. From then on `at` is set and the search goes down through children.
            if (at) {
                for (Transform* child : at->transform().children())
                    if (child->gameObject().name() == name) {
                        next = &child->gameObject();
                        break;
                    }
            } else {
                for (GameObject* root : context.roots)
                    if (root->name() == name) {
                        next = root;
                        break;
                    }
            }
            // There is no way back: if the first object of a name lacks the next segment, a later
            // one with the same name is not tried.
            if (!next) return nullptr;
            at = next;
            begin = end + 1;
        }
        return at;
    }

    Engine& engine_;
    std::vector<std::unique_ptr<BuildContext>> contexts_;
    // The order is the order of writing, and settings depend on it to override template fields.
    std::vector<PendingFields> pending_;
    std::vector<std::string> templateStack_;  // templates being built, outermost first
    // The templates in use, held until the build ends whatever the library's cache does meanwhile.
    std::vector<std::shared_ptr<const SceneData>> keepAlive_;
};

}  // namespace

Status buildObjects(const SceneData& data, Engine& engine, Transform* parent,
                    std::vector<GameObject*>& roots) {
    // The temporary builder lives until the status has been returned, so its contexts and held
    // templates last through both passes and are released together.
    return SceneBuilder(engine).build(data, parent, roots);
}

}  // namespace kestrel
