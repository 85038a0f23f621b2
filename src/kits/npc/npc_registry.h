#pragma once
// The live NPCs of the engine: every brain registers itself when it is enabled and is taken off
// when it dies (CharacterDamage calls unregisterNpc) or is destroyed. Brains choose their targets
// among these, so no brain ever scans the scene. A subsystem, made on first use: one per engine,
// across scene loads; entries of a scene that went read as none and are dropped.

#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/subsystem.h"

namespace kestrel {
class Engine;
}
class NpcBrain;

class NpcRegistry final : public kestrel::Subsystem {
public:
    static std::unique_ptr<NpcRegistry> create(kestrel::Engine& engine);

    std::string_view name() const override { return "npc"; }
    void describeState(kestrel::StateWriter& out) const override;

    // Registering twice keeps one entry.
    void registerNpc(NpcBrain& brain);
    // Takes the NPC off the live set; one that is not on it is left alone.
    void unregisterNpc(NpcBrain& brain);
    bool isRegistered(const NpcBrain& brain) const;
    // The live NPCs, in the order they registered; entries whose object is gone are dropped.
    const std::vector<kestrel::Ref<NpcBrain>>& liveNpcs();
    size_t liveCount();
    // NPCs taken off the live set by a death since the engine started.
    int unregisteredCount() const { return unregistered_; }

private:
    void dropGone();
    std::vector<kestrel::Ref<NpcBrain>> live_;
    int unregistered_ = 0;
};
