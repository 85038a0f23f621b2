/*
 * Keeps the live set as a list of references that may go empty when their object does. Registering
 * and unregistering compare addresses, while empty entries stay until liveNpcs() sweeps them out,
 * so the const describeState() has to count around them.
 */
#include "kits/npc/npc_registry.h"

#include <algorithm>

#include "kits/npc/npc_brain.h"
#include "platform/core/state_writer.h"

using namespace kestrel;

std::unique_ptr<NpcRegistry> NpcRegistry::create(Engine&) {
    return std::make_unique<NpcRegistry>();
}

void NpcRegistry::describeState(StateWriter& out) const {
    size_t live = 0;
    for (const Ref<NpcBrain>& brain : live_)
        live += brain ? 1 : 0;
    out.number("liveNpcs", double(live));
    out.number("unregisteredNpcs", unregistered_);
}

void NpcRegistry::registerNpc(NpcBrain& brain) {
    if (!isRegistered(brain)) live_.emplace_back(&brain);
}

void NpcRegistry::unregisterNpc(NpcBrain& brain) {
    auto found = std::find_if(live_.begin(), live_.end(),
                              [&](const Ref<NpcBrain>& entry) { return entry.get() == &brain; });
    if (found == live_.end()) return;
    live_.erase(found);
    // Reached only when an entry was really removed, so a repeated call for one brain counts once.
    ++unregistered_;
}

bool NpcRegistry::isRegistered(const NpcBrain& brain) const {
    return std::any_of(live_.begin(), live_.end(),
                       [&](const Ref<NpcBrain>& entry) { return entry.get() == &brain; });
}

void NpcRegistry::dropGone() {
    std::erase_if(live_, [](const Ref<NpcBrain>& entry) { return !entry; });
}

// Returns live_ itself, not a copy: do not register or unregister while looping over it.
const std::vector<Ref<NpcBrain>>& NpcRegistry::liveNpcs() {
    dropGone();
    return live_;
}

size_t NpcRegistry::liveCount() {
    return liveNpcs().size();
}
