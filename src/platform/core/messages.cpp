/*
 * Calls an operation by name on the components of one object, its ancestors or its subtree. The
 * send variants all end in deliver, which finds the operation in each component's class info,
 * checks the argument against its parameter, calls it and counts. They differ in which objects
 * they visit and how the name is looked up. A missing receiver is judged on the total after the
 * whole walk, not per object. callOperation goes around deliver and addresses a single component.
 */
#include "platform/core/messages.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace kestrel {

const Arg kNoArgument;

namespace {

void reportMismatch(const OpInfo& op, const Component& target, const Arg& arg) {
    std::string text = "message \"" + op.name + "\" to \"" + target.gameObject().name() + "\": ";
    if (argKind(arg) == ArgKind::None)
        text += "function requires 1 " + std::string(argKindName(op.parameter)) + " argument";
    else
        text += "function takes " + std::string(argKindName(op.parameter)) + ", message carries " +
                argKindName(argKind(arg));
    target.engine().log().error(text);
}

template <class Lookup>
int deliver(GameObject& object, Lookup&& lookup, const Arg& arg) {
    int called = 0;
    // Held by reference, so the second size test in the loop sees a list that shrank during a
    // call, while n keeps the end at the count from before the first call.
    auto& components = object.components();
    // A receiver may add components; those added during the delivery don't receive it.
    for (size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.isDestroying()) continue;
        const OpInfo* op = lookup(component.classInfo());
        if (!op) continue;
        if (!operationAccepts(*op, arg)) {
            // A mismatch doesn't count as a call: if it was the only candidate, a required send
            // logs this line and then the no-receiver line too.
            reportMismatch(*op, component, arg);
            continue;
        }
        op->call(component, arg);
        ++called;
    }
    return called;
}

void reportNoReceiver(GameObject& target, std::string_view message) {
    target.engine().log().error("message \"" + std::string(message) + "\" sent to \"" +
                                target.name() + "\" has no receiver!");
}

template <class Lookup>
int broadcastInto(GameObject& object, Lookup& lookup, const Arg& arg) {
    if (!object.activeInHierarchy()) return 0;
    int called = deliver(object, lookup, arg);
    const auto& children = object.transform().children();
    // The child count is read afresh on each step, not fixed beforehand as in deliver. Activity is
    // tested on arrival, so a child that an earlier receiver switched off is skipped.
    for (size_t i = 0; i < children.size(); ++i)
        called += broadcastInto(children[i]->gameObject(), lookup, arg);
    return called;
}

// The lambda keeps a view, not a copy: the message text must outlive it.
auto byText(std::string_view message) {
    return [message](const ClassInfo& info) { return info.findOp(message); };
}

}  // namespace

int sendMessage(GameObject& target, const Name& message, const Arg& arg, Receiver receiver) {
    int called = 0;
    if (target.activeInHierarchy())
        called = deliver(
            target, [&](const ClassInfo& info) { return info.findOp(message); }, arg);
    // The text is fetched only for the error, since str() takes the name table's lock.
    if (called == 0 && receiver == Receiver::Required) reportNoReceiver(target, message.str());
    return called;
}

int sendMessage(GameObject& target, std::string_view message, const Arg& arg, Receiver receiver) {
    int called = target.activeInHierarchy() ? deliver(target, byText(message), arg) : 0;
    if (called == 0 && receiver == Receiver::Required) reportNoReceiver(target, message);
    return called;
}

int sendMessageUpwards(GameObject& target, std::string_view message, const Arg& arg,
                       Receiver receiver) {
    int called = 0;
    for (Transform* node = &target.transform(); node; node = node->parent()) {
        GameObject& object = node->gameObject();
        // An inactive object is passed over but the climb goes on, so its active ancestors still
        // receive.
        if (object.activeInHierarchy()) called += deliver(object, byText(message), arg);
    }
    if (called == 0 && receiver == Receiver::Required) reportNoReceiver(target, message);
    return called;
}

int broadcastMessage(GameObject& target, std::string_view message, const Arg& arg,
                     Receiver receiver) {
    auto lookup = byText(message);
    int called = broadcastInto(target, lookup, arg);
    if (called == 0 && receiver == Receiver::Required) reportNoReceiver(target, message);
    return called;
}

int invoke(const Binding& binding, Log& log) {
    if (binding.empty()) return 0;
    GameObject* target = binding.target.get();
    if (!target) {
        log.error("binding for \"" + binding.operation + "\": its target object is gone");
        return 0;
    }
    // Must come before the send: sendMessage calls nobody on an inactive object, so a hidden
    // target could not be shown that way. Without a bool argument the name is an ordinary message
    // to the components.
    if (binding.operation == kSetActiveOperation) {
        if (const bool* show = std::get_if<bool>(&binding.argument)) {
            target->setActive(*show);
            return 1;
        }
    }
    return sendMessage(*target, std::string_view(binding.operation), binding.argument,
                       Receiver::Required);
}

// Doesn't test whether the object is active; true means the operation was called, not that it
// achieved anything.
bool callOperation(Component& target, std::string_view operation, const Arg& arg) {
    const OpInfo* op = target.classInfo().findOp(operation);
    if (!op) {
        target.engine().log().error("\"" + target.classInfo().name + "\" on \"" +
                                    target.gameObject().name() + "\" has no operation \"" +
                                    std::string(operation) + "\"");
        return false;
    }
    if (!operationAccepts(*op, arg)) {
        reportMismatch(*op, target, arg);
        return false;
    }
    op->call(target, arg);
    return true;
}

}  // namespace kestrel
