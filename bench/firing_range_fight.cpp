/*
 * Tops up the combatants the scene already holds to the requested number, then raises hit points
 * before the warm-up frames, so the crowd keeps its size.
 */
#include "bench/firing_range_fight.h"

#include "enemies/characterdamage.h"
#include "kits/npc/npc_brain.h"
#include "platform/core/math.h"

using namespace kestrel;

std::unique_ptr<Engine> firingRangeFight(benchmark::State& state, int soldiers,
                                         const std::function<void(Engine&)>& prepare) {
    EngineOptions options;
    options.echoLog = false;
    auto engine = std::make_unique<Engine>(options);
    if (prepare) prepare(*engine);
    if (Status opened = engine->openScene("Firing Range"); !opened) {
        state.SkipWithError(opened.message().c_str());
        return nullptr;
    }
    int count = 0;
    for (NpcBrain* brain : engine->findObjectsOfType<NpcBrain>())
        if (brain->combatant) ++count;  // the civilian is no soldier
    // Even n is red and odd n blue, each pair sharing a row: n = 5 stands at x = 25, z = -15,
    // facing 270 degrees.
    for (int n = 0; count < soldiers; ++n, ++count) {
        bool red = n % 2 == 0;
        float row = float(n / 2);
        Vector3 at{red ? -26.0f + float(n % 4) : 26.0f - float(n % 4), 0, -20.0f + 2.5f * row};
        engine->instantiate(red ? "Soldier" : "RivalSoldier", at,
                            math::fromEuler(0, red ? 90.0f : 270.0f, 0));
    }
    // Must follow the spawning, or the added soldiers would keep their ordinary hit points.
    for (CharacterDamage* soldier : engine->findObjectsOfType<CharacterDamage>())
        soldier->hitPoints = 1e9f;
    engine->runFrames(60);
    return engine;
}
