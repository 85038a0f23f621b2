/*
 * Resets, digests, lists or sets the game's static values. Each public function makes a RunState
 * in its own mode and sends it over the same folder tables, so the four cover the same values in
 * the same order.
 */
#include "game/game_statics.h"

#include "ads/ads_statics.h"
#include "enemies/enemies_statics.h"
#include "frontend/frontend_statics.h"
#include "mission/mission_statics.h"
#include "player/player_statics.h"
#include "state/state_statics.h"

namespace {

// A folder that gains classes with statics adds its table here.
void walkEveryFolder(RunState& state) {
    state.walk(kAdsStatics);
    state.walk(kFrontendStatics);
    state.walk(kMissionStatics);
    state.walk(kPlayerStatics);
    state.walk(kEnemiesStatics);
    state.walk(kStateStatics);
}

}  // namespace

void resetRunState() {
    RunState state = RunState::resetting();
    walkEveryFolder(state);
}

void digestRunState(kestrel::StateHash& hash) {
    RunState state = RunState::digesting(hash);
    walkEveryFolder(state);
}

std::vector<kestrel::RunValue> readRunState() {
    std::vector<kestrel::RunValue> values;
    RunState state = RunState::reading(values);
    walkEveryFolder(state);
    return values;
}

std::string setRunValue(const std::string& name, const std::string& text) {
    RunState state = RunState::setting(name, text);
    walkEveryFolder(state);
    // Asked for only after the last table, since the name may belong to any folder.
    return state.settingError();
}
