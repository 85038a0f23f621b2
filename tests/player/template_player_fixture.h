#pragma once
// Tests of the real player template: the rifle chosen, scripted input, and the player's
// controller, inventory and rifle found once a scene is open.

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/profile/profile_store.h"
#include "player/genericshooter.h"
#include "player/playercontroller.h"
#include "player/weaponselector.h"
#include "support/engine_fixture.h"

class TemplatePlayerTest : public EngineTest {
protected:
    TemplatePlayerTest() {
        engine->profile().setInt("Gunslteded", 0);
        auto input = std::make_unique<kestrel::ScriptedInput>();
        script = input.get();
        engine->input().addSource(std::move(input));
    }
    // Finds the player of the open scene; call with ASSERT_NO_FATAL_FAILURE.
    void findPlayer() {
        player = engine->findObjectOfType<playercontroller>();
        ASSERT_NE(player, nullptr);
        selector = player->gameObject().getComponent<weaponselector>();
        ASSERT_NE(selector, nullptr);
    }
    kestrel::ScriptedInput::At next() const {
        return kestrel::ScriptedInput::At::frame(engine->time().frameCount() + 1);
    }
    void hold(const std::string& button, double seconds) {
        script->hold(next(), kestrel::ScriptedInput::For::seconds(seconds), button);
    }
    genericShooter& rifle() const {
        return *selector->Weapons[0]->gameObject().getComponent<genericShooter>();
    }
    kestrel::Vector3 position() const { return player->transform().position(); }

    kestrel::ScriptedInput* script = nullptr;
    playercontroller* player = nullptr;
    weaponselector* selector = nullptr;
};
