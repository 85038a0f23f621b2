// The Firing Range's pickups lie where the player goes: walking its lane from the start toward
// the sentry, a hurt player takes the health pack and the ammunition box on the way, with the
// box's grenades.

#include "player/template_player_fixture.h"

using namespace kestrel;

namespace {
class RangePickups : public TemplatePlayerTest {};
}  // namespace

TEST_F(RangePickups, TheFiringRangeLaneHasAHealthPackAndAnAmmunitionBoxOnTheWay) {
    ASSERT_TRUE(engine->openScene("Firing Range").ok());
    ASSERT_NO_FATAL_FAILURE(findPlayer());
    player->hitpoints = 500;  // hurt, so the health pack is taken
    engine->runSeconds(1);    // the rifle is in hand
    const int grenades = selector->grenade;
    const int reserve = rifle().ammo;
    ASSERT_NE(engine->find("Pickups/Health pack 0"), nullptr);
    ASSERT_NE(engine->find("Pickups/Ammo box 0"), nullptr);

    script->axis(next(), "Vertical", 1, ScriptedInput::For::seconds(2.5));
    engine->runSeconds(2.7);
    EXPECT_EQ(engine->find("Pickups/Ammo box 0"), nullptr) << "the box was taken";
    EXPECT_EQ(engine->find("Pickups/Health pack 0"), nullptr) << "the pack was taken";
    EXPECT_EQ(selector->grenade, grenades + 2) << "with the box's grenades";
    EXPECT_EQ(rifle().ammo, reserve + 60) << "and its cartridges";
    EXPECT_EQ(log().count(LogLevel::Error), 0u);
}
