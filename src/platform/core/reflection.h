#pragma once
// Reflection: each class describes its fields and operations once, next to its declaration:
//
//     static void describe(Describe<HealthPickup>& d) {
//         d.field("healthToAdd", &HealthPickup::healthToAdd).op("PickUpItem",
//         &HealthPickup::PickUpItem);
//     }
//
// Scene files set fields by name; named messages, operations scheduled by name and controls bound
// in scene files call operations by name. Classes are registered by name in an explicit
// registration function of their folder (see ClassRegistry), so that scene files can create them.
//
// Operations take no argument or one of: bool, int, float, string, vector. An operation that
// returns a Sequence starts it on the behaviour when called by name.

#include <cassert>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math_types.h"
#include "platform/core/name.h"
#include "platform/core/status.h"

namespace kestrel {

class Component;
class Behaviour;
class GameObject;
class Transform;
class Engine;
class Sequence;

// ---- operation arguments ------------------------------------------------------------------------

// The argument of a named message or operation call. monostate means "no argument".
using Arg = std::variant<std::monostate, bool, int, float, std::string, Vector3>;
enum class ArgKind { None, Bool, Int, Float, String, Vector };
ArgKind argKind(const Arg& arg);
const char* argKindName(ArgKind kind);

// ---- field types --------------------------------------------------------------------------------

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Reference,
    Asset,
    List,
    Binding,
    Enum
};

struct EnumInfo;

// What the scene loader needs to know to write a field of one C++ type. Built once per type by
// FieldTraits<M>::type(); other modules add asset types by specialising FieldTraits.
struct FieldType {
    FieldKind kind;
    const char* typeName;  // for error lines: "int", "list of reference to AudioSource"
    // List: the element type and type-erased std::vector access.
    const FieldType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t size) = nullptr;
    void* (*listAt)(void* list, size_t index) = nullptr;
    // Reference: what a path in a scene names, in the form this reference wants (the object, its
    // node, or its first component of the wanted class); nullptr when the object has no such part.
    Object* (*pickTarget)(GameObject& object) = nullptr;
    void (*setReference)(void* member, Object* target) = nullptr;
    Object* (*getReference)(const void* member) = nullptr;
    // Reference: the class it wants, for error lines ("object \"Player\" has no AudioSource").
    const char* (*targetName)() = nullptr;
    // Asset: resolves a name under content/ through the engine (a sound, an object template).
    Status (*loadAsset)(void* member, const std::string& name, Engine& engine) = nullptr;
    // Asset: a load that fails leaves the field empty with one error line, instead of refusing
    // the scene (a sound that can't be read is a silence, not a missing mission).
    bool missingAssetIsEmpty = false;
    // Enum: the value names, and the member read and written as an int.
    const EnumInfo* enumeration = nullptr;
    void (*setEnum)(void* member, int value) = nullptr;
    int (*getEnum)(const void* member) = nullptr;
};

template <class M>
struct FieldTraits;  // specialised below for the built-in types and by asset modules

class ClassInfo;
template <class T>
ClassInfo& classInfoOf();

#define KESTREL_PLAIN_FIELD(Type, Kind, Label)                \
    template <>                                               \
    struct FieldTraits<Type> {                                \
        static const FieldType* type() {                      \
            static const FieldType t{FieldKind::Kind, Label}; \
            return &t;                                        \
        }                                                     \
    };
KESTREL_PLAIN_FIELD(bool, Bool, "bool")
KESTREL_PLAIN_FIELD(int, Int, "int")
KESTREL_PLAIN_FIELD(float, Float, "float")
KESTREL_PLAIN_FIELD(std::string, String, "string")
KESTREL_PLAIN_FIELD(Vector2, Vector2, "vector2")
KESTREL_PLAIN_FIELD(Vector3, Vector3, "vector3")
KESTREL_PLAIN_FIELD(Quaternion, Quaternion, "rotation")
KESTREL_PLAIN_FIELD(Color, Color, "color")
#undef KESTREL_PLAIN_FIELD

namespace detail {
Object* pickGameObject(GameObject& object);
Object* pickTransform(GameObject& object);
// The components of an object, for references that want one of a class.
const std::vector<std::unique_ptr<Component>>& componentsOf(GameObject& object);
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static Object* pick(GameObject& object) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::pickGameObject(object);
        } else if constexpr (std::is_same_v<T, Transform>) {
            return detail::pickTransform(object);
        } else {
            for (auto& component : detail::componentsOf(object))
                if (auto* match = dynamic_cast<T*>(component.get())) return match;
            return nullptr;
        }
    }
    static const char* targetName();
    static const FieldType* type() {
        static const FieldType t{.kind = FieldKind::Reference,
                                 .typeName = "reference",
                                 .pickTarget = &pick,
                                 .setReference =
                                     [](void* member, Object* target) {
                                         *static_cast<Ref<T>*>(member) =
                                             Ref<T>(static_cast<T*>(target));
                                     },
                                 .getReference = [](const void* member) -> Object* {
                                     return static_cast<const Ref<T>*>(member)->get();
                                 },
                                 .targetName = &targetName};
        return &t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static const FieldType* type() {
        static const FieldType t{
            .kind = FieldKind::List,
            .typeName = "list",
            .element = FieldTraits<E>::type(),
            .listSize =
                [](const void* list) { return static_cast<const std::vector<E>*>(list)->size(); },
            .listResize = [](void* list,
                             size_t size) { static_cast<std::vector<E>*>(list)->resize(size); },
            .listAt = [](void* list, size_t index) -> void* {
                return &(*static_cast<std::vector<E>*>(list))[index];
            }};
        return &t;
    }
};

// A control bound in a scene: the object that receives which operation, with which argument.
// The loader checks that the target has the operation and that the argument fits it.
//   "onClick": {"target": {"ref": "Mission"}, "operation": "StartMission"}
//   "onClick": {"target": {"ref": "Shop"}, "operation": "Buy", "argument": 3}
struct Binding {
    Ref<GameObject> target;
    std::string operation;
    Arg argument;
    bool empty() const { return operation.empty(); }
};

template <>
struct FieldTraits<Binding> {
    static const FieldType* type() {
        static const FieldType t{.kind = FieldKind::Binding, .typeName = "binding"};
        return &t;
    }
};

// std::vector<bool> has no addressable elements; the game's bool lists use this instead.
using BoolList = std::vector<char>;

// ---- class descriptions -------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> address;  // where the field lives in one instance
};

struct OpInfo {
    using Thunk = void (*)(const OpInfo& op, Component& target, const Arg& arg);
    std::string name;
    Name id;
    ArgKind parameter = ArgKind::None;
    Thunk thunk = nullptr;
    alignas(void*) unsigned char method[2 * sizeof(void*)] = {};  // the member function pointer

    void call(Component& target, const Arg& arg) const { thunk(*this, target, arg); }
};

// Whether an operation takes the argument: one without a parameter takes any (and ignores it);
// one with a parameter takes the same kind, or an int for a float.
inline bool operationAccepts(const OpInfo& op, const Arg& arg) {
    if (op.parameter == ArgKind::None) return true;
    ArgKind given = ArgKind(arg.index());
    return given == op.parameter || (op.parameter == ArgKind::Float && given == ArgKind::Int);
}

class ClassInfo {
public:
    std::string name;
    bool isBehaviour = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for classes scene files can't make
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* findField(std::string_view fieldName) const;
    const OpInfo* findOp(Name opName) const {
        for (const OpInfo& op : ops)
            if (op.id == opName) return &op;
        return nullptr;
    }
    const OpInfo* findOp(std::string_view opName) const;
};

namespace detail {
// Starts a sequence returned by an operation called by name on its behaviour.
void startReturnedSequence(Component& target, Sequence&& sequence);
std::string demangle(const char* mangled);
// "Weapon::FireMode" or "kestrel::Space" without what comes before the last "::".
std::string withoutNamespace(std::string name);
// The same of a mangled type name (typeid(T).name()).
std::string unqualifiedName(const char* mangled);

template <class A>
constexpr ArgKind argKindOf() {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<P, Vector3>)
        return ArgKind::Vector;
    else
        static_assert(
            sizeof(P) == 0,
            "operations take no argument or one bool, int, float, std::string or Vector3");
}
}  // namespace detail

// ---- enum fields -------------------------------------------------------------------------------

// An enum class field is set in a scene file by a value's name ("Burst") or its number (1). The
// names are given once, next to the enum, by a function that argument lookup finds, so every
// class with a field of that enum describes it with a plain d.field():
//
//     enum class FireMode { Single, Burst, Auto };
//     inline EnumNames<FireMode> enumNames(FireMode) {
//         return {{"Single", FireMode::Single},
//                 {"Burst", FireMode::Burst},
//                 {"Auto", FireMode::Auto}};
//     }
//
// A number must be one of the named values; anything else refuses the load.
template <class E>
using EnumNames = std::vector<std::pair<std::string_view, E>>;

struct EnumValue {
    std::string name;
    int value;
};

struct EnumInfo {
    std::string typeName;  // for error lines: the enum's own name, without namespaces
    std::vector<EnumValue> values;

    const EnumValue* find(std::string_view name) const {
        for (const EnumValue& each : values)
            if (each.name == name) return &each;
        return nullptr;
    }
    // The first name of a value, or null for a number no name has.
    const EnumValue* find(int value) const {
        for (const EnumValue& each : values)
            if (each.value == value) return &each;
        return nullptr;
    }
    // "\"Single\" (0), \"Burst\" (1) or \"Auto\" (2)", for error lines.
    std::string allowed() const;
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    using Number = std::underlying_type_t<E>;
    static_assert(sizeof(Number) <= sizeof(int), "enum fields are read and written as int");
    static_assert(
        requires { enumNames(E{}); },
        "an enum field needs its value names: next to the enum, write "
        "inline EnumNames<E> enumNames(E) { return {{\"Name\", E::Name}, ...}; }");

    static const EnumInfo& info() {
        static const EnumInfo made = [] {
            EnumInfo names{detail::unqualifiedName(typeid(E).name()), {}};
            for (const auto& [name, value] : enumNames(E{})) {
                assert(!names.find(name) && "an enum value named twice in enumNames");
                names.values.push_back({std::string(name), int(value)});
            }
            return names;
        }();
        return made;
    }
    static const FieldType* type() {
        static const FieldType t{
            .kind = FieldKind::Enum,
            .typeName = info().typeName.c_str(),
            .enumeration = &info(),
            .setEnum = [](void* member, int value) { *static_cast<E*>(member) = E(Number(value)); },
            .getEnum = [](const void* member) { return int(*static_cast<const E*>(member)); }};
        return &t;
    }
};

// The builder a class's describe() writes into.
template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    template <class M>
    Describe& field(std::string_view name, M T::*member) {
        assert(!info_.findField(name) && "field described twice");
        info_.fields.push_back(
            {std::string(name), FieldTraits<M>::type(),
             [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }

    template <class R>
    Describe& op(std::string_view name, R (T::*method)()) {
        OpInfo& op = addOp(name, ArgKind::None, method);
        op.thunk = [](const OpInfo& self, Component& target, const Arg&) {
            R (T::*m)();
            std::memcpy(&m, self.method, sizeof m);
            if constexpr (std::is_same_v<R, Sequence>)
                detail::startReturnedSequence(target, (static_cast<T&>(target).*m)());
            else
                (static_cast<T&>(target).*m)();
        };
        return *this;
    }

    template <class R, class A>
    Describe& op(std::string_view name, R (T::*method)(A)) {
        using P = std::remove_cvref_t<A>;
        OpInfo& op = addOp(name, detail::argKindOf<A>(), method);
        op.thunk = [](const OpInfo& self, Component& target, const Arg& arg) {
            R (T::*m)(A);
            std::memcpy(&m, self.method, sizeof m);
            P value;
            if constexpr (std::is_same_v<P,
                                         float>)  // numbers widen: an int message reaches a float
                value = std::holds_alternative<int>(arg) ? float(std::get<int>(arg))
                                                         : std::get<float>(arg);
            else
                value = std::get<P>(arg);
            if constexpr (std::is_same_v<R, Sequence>)
                detail::startReturnedSequence(target, (static_cast<T&>(target).*m)(value));
            else
                (static_cast<T&>(target).*m)(value);
        };
        return *this;
    }

    // Takes over the fields and operations a base class describes.
    template <class Base>
    Describe& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        Describe<Base> base(info_);
        Base::describe(base);
        return *this;
    }

private:
    template <class Method>
    OpInfo& addOp(std::string_view name, ArgKind parameter, Method method) {
        static_assert(sizeof(Method) <= sizeof(OpInfo::method));
        assert(!info_.findOp(name) && "operation described twice");
        OpInfo& op = info_.ops.emplace_back();
        op.name = std::string(name);
        op.id = Name(name);
        op.parameter = parameter;
        std::memcpy(op.method, &method, sizeof method);
        return op;
    }

    ClassInfo& info_;
};

// The description of T, built on first use from T::describe (if T has one).
template <class T>
ClassInfo& classInfoOf() {
    static ClassInfo* info = [] {
        auto* made = new ClassInfo();  // lives for the whole process, like the class itself
        made->name = detail::demangle(typeid(T).name());
        made->isBehaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            made->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(Describe<T> & d) { T::describe(d); }) {
            Describe<T> d(*made);
            T::describe(d);
        }
        return made;
    }();
    return *info;
}

template <class T>
const char* FieldTraits<Ref<T>>::targetName() {
    if constexpr (std::is_same_v<T, GameObject>)
        return "GameObject";
    else if constexpr (std::is_same_v<T, Transform>)
        return "Transform";
    else
        return classInfoOf<T>().name.c_str();  // the registered name once the class is registered
}

// Classes by name, for scene files. Registration is explicit, one function per folder.
class ClassRegistry {
public:
    static ClassRegistry& instance();

    template <class T>
    void add(std::string_view name) {
        ClassInfo& info = classInfoOf<T>();
        [[maybe_unused]] auto placed = byName_.emplace(std::string(name), &info);
        assert((placed.second || placed.first->second == &info) &&
               "two classes registered under one name: rename one");
        info.name = std::string(name);
    }
    const ClassInfo* find(std::string_view name) const;

private:
    std::unordered_map<std::string, ClassInfo*> byName_;
};

}  // namespace kestrel
