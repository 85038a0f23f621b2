/*
 * Registers the game's classes once, before any test runs.
 */
#include <gtest/gtest.h>

#include "game/game_classes.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    registerGameClasses();
    return RUN_ALL_TESTS();
}
