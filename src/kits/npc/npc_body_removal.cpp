/*
 * Ties a removal countdown to the enabled state: onEnable notes the time and starts the waiting
 * sequence, and onDisable stops it and clears both, so enabling again begins a full stay.
 */
#include "kits/npc/npc_body_removal.h"

#include "platform/core/engine.h"

using namespace kestrel;

void NpcBodyRemoval::describe(Describe<NpcBodyRemoval>& d) {
    d.field("stayTime", &NpcBodyRemoval::stayTime).op("SetStayTime", &NpcBodyRemoval::setStayTime);
}

void NpcBodyRemoval::onEnable() {
    started_ = engine().time().time();
    waiting_ = startSequence(removeLater());
}

void NpcBodyRemoval::onDisable() {
    if (waiting_) stopSequence(waiting_);
    waiting_ = 0;
    started_ = -1;
}

Sequence NpcBodyRemoval::removeLater() {
    co_await until([this] { return engine().time().time() >= removalTime(); });
    engine().destroy(gameObject());
}
