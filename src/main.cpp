// kestrel: the game's entry point. The frame loop itself is Engine::runFrame.

#include "game/autoplay_bot.h"
#include "game/game_classes.h"
#include "game/game_digest.h"
#include "game/game_start.h"
#include "game/game_statics.h"
#include "platform/app/runner.h"

int main(int argc, char** argv) {
    return kestrel::runKestrel(
        argc, argv,
        {registerGameClasses, resetRunState, readRunState, setRunValue,
         [](kestrel::Engine& engine) -> std::unique_ptr<kestrel::InputSource> {
             return std::make_unique<AutoplayBot>(engine);
         },
         digestGameState, startGame});
}
