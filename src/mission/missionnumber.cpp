/*
 * Stores `number` in the profile as "Levelnumber" whenever it is enabled; level10Enemies reads
 * that key.
 */
#include "mission/missionnumber.h"

#include "platform/core/engine.h"
#include "platform/profile/profile_store.h"

using namespace kestrel;

void MissionNumber::describe(Describe<MissionNumber>& d) {
    d.field("number", &MissionNumber::number);
}

void MissionNumber::onEnable() {
    engine().profile().setInt("Levelnumber", number);
}
