#include "platform/ui/text.h"

#include "platform/core/game_object.h"

namespace kestrel {

std::string Text::shown() const {
    return gameObject().activeInHierarchy() ? text : std::string();
}

}  // namespace kestrel
