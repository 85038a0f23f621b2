#include "mission/playercontroll.h"

#include "platform/core/engine.h"
#include "state/run_state.h"

PlayerControll* PlayerControll::instance = nullptr;

void PlayerControll::describe(kestrel::Describe<PlayerControll>& d) {
    d.field("ExtraHealthPenal", &PlayerControll::ExtraHealthPenal)
        .op("XHealthReward", &PlayerControll::XHealthReward);
}

void PlayerControll::describeRunState(RunState& state) {
    state.cache(instance);
}

PlayerControll* PlayerControll::Instance() {
    kestrel::Engine* engine = kestrel::Engine::current();
    instance = engine ? engine->findObjectOfType<PlayerControll>() : nullptr;
    return instance;
}

void PlayerControll::XHealthReward() {
    if (kestrel::GameObject* offer = ExtraHealthPenal.get()) offer->setActive(true);
}
