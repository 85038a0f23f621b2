/*
 * Destroys the whole object it sits on, not just this behaviour.
 */
#include "mission/destroyskip.h"

#include "platform/core/engine.h"

void destroySkip::DestroyButton() {
    engine().destroy(gameObject());
}
