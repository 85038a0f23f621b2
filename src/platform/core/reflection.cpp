/*
 * Holds the non-template half of reflection: lookups of fields, operations and classes by name,
 * text for error lines, and the helpers that the header's templates call. Those templates see
 * GameObject, Behaviour and Sequence only as forward declarations, so the conversions and calls
 * that need the full types are made here. Lookups report a miss as null.
 */
#include "platform/core/reflection.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace kestrel {

ArgKind argKind(const Arg& arg) {
    // Relies on ArgKind listing its values in the order of Arg's alternatives; change both
    // together.
    return ArgKind(arg.index());
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Vector:
            return "vector";
    }
    return "?";
}

std::string EnumInfo::allowed() const {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // Three values join as "A, B or C": the separator before index 2 is " or ", since 2 + 1
        // equals the size.
        if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
        text += "\"" + values[i].name + "\" (" + std::to_string(values[i].value) + ")";
    }
    return text;
}

// The result points into the vector, so adding a field later can invalidate it.
const FieldInfo* ClassInfo::findField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view opName) const {
    for (const OpInfo& op : ops)
        if (op.name.size() == opName.size() && op.name == opName) return &op;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

namespace detail {

Object* pickGameObject(GameObject& object) {
    return &object;
}
Object* pickTransform(GameObject& object) {
    return &object.transform();
}
const std::vector<std::unique_ptr<Component>>& componentsOf(GameObject& object) {
    return object.components();
}

void startReturnedSequence(Component& target, Sequence&& sequence) {
    // The target must be a Behaviour, as a plain Component cannot run a sequence.
    auto* behaviour = dynamic_cast<Behaviour*>(&target);
    assert(behaviour && "only behaviours can start sequences");
    behaviour->startSequence(std::move(sequence));
}

std::string demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates its result with malloc, so it is freed here after the copy; on
    // failure the mangled name is returned.
    std::free(readable);
    return name;
}

std::string withoutNamespace(std::string name) {
    // For "Weapon::FireMode" the last "::" is at 6, so 8 characters go and "FireMode" remains.
    if (size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::string unqualifiedName(const char* mangled) {
    return withoutNamespace(demangle(mangled));
}

}  // namespace detail
}  // namespace kestrel
