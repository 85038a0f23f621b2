/*
 * Exposes the scene's settings by name; the rotation position and first-request flag stay out,
 * being run state.
 */
#include "ads/adsequence.h"

#include "platform/core/reflection.h"

void AdSequence::describe(kestrel::Describe<AdSequence>& d) {
    d.field("adSequence", &AdSequence::adSequence)
        .field("failOver", &AdSequence::failOver)
        .field("skipFirst", &AdSequence::skipFirst);
}
