#pragma once
// Named messages: a call by operation name to every behaviour of an object that has an operation
// of that name, synchronously.
//   send       the object itself
//   upwards    the object and each ancestor, toward the root
//   broadcast  the object and all descendants, depth first
// Inactive objects are skipped (and so are their subtrees in a broadcast); disabled behaviours
// of active objects still receive. An operation without a parameter also answers a message that
// carries one; an int argument reaches a float parameter. A receiver whose parameter doesn't fit
// the argument logs an error and is skipped. With Receiver::Required (the default) a message
// that nobody answers logs one error line.
//
// Pass a Name (interned once, e.g. a static const) where a message is sent every frame; a string
// is looked up on each call.

#include <string_view>

#include "platform/core/name.h"
#include "platform/core/reflection.h"

namespace kestrel {

class GameObject;
class Log;

enum class Receiver { Required, Optional };

// The argument of a message without one; a shared constant, so a send builds no argument.
extern const Arg kNoArgument;

// Each returns the number of operations it called.
int sendMessage(GameObject& target, const Name& message, const Arg& arg = kNoArgument,
                Receiver receiver = Receiver::Required);
int sendMessage(GameObject& target, std::string_view message, const Arg& arg = kNoArgument,
                Receiver receiver = Receiver::Required);
inline int sendMessage(GameObject& target, const char* message, const Arg& arg = kNoArgument,
                       Receiver receiver = Receiver::Required) {
    return sendMessage(target, std::string_view(message), arg, receiver);
}
int sendMessageUpwards(GameObject& target, std::string_view message, const Arg& arg = kNoArgument,
                       Receiver receiver = Receiver::Required);
int broadcastMessage(GameObject& target, std::string_view message, const Arg& arg = kNoArgument,
                     Receiver receiver = Receiver::Required);

// Calls a control's binding: its operation, with its argument, on its target object, as a
// message that needs a receiver. A target that is gone logs one error line to `log`.
// "SetActive" with a bool is the object's own operation: it shows or hides the target (as a
// briefing's start control hides the briefing), and no component is asked.
int invoke(const Binding& binding, Log& log);
// The operation every object answers itself in a binding; it takes a bool.
inline constexpr std::string_view kSetActiveOperation = "SetActive";

// Calls one operation by name on one component, as a control bound in a scene does. Logs an error
// and returns false when the class has no such operation or its parameter doesn't fit.
bool callOperation(Component& target, std::string_view operation, const Arg& arg = kNoArgument);

}  // namespace kestrel
