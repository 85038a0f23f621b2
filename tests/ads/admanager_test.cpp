// The ad manager's singleton: none until a scene holds one, then the first for the whole run,
// kept across scene loads, with a second one giving way; a destroyed one is forgotten.

#include "ads/admanager.h"

#include "game/game_statics.h"
#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

const char* kSceneWithAds = R"({"name": "WithAds", "objects": [
    {"name": "Ads", "components": [{"type": "AdManager"}]}, {"name": "Thing"}]})";
const char* kSceneWithout = R"({"name": "Without", "objects": [{"name": "Thing"}]})";

class AdManagerSingleton : public EngineTest {};

}  // namespace

TEST_F(AdManagerSingleton, NoneUntilASceneHoldsOne) {
    openScene(kSceneWithout);
    EXPECT_EQ(AdManager::Instance(), nullptr);
}

TEST_F(AdManagerSingleton, TheFirstManagerLastsAcrossLoadsAndASecondGivesWay) {
    openScene(kSceneWithAds);
    AdManager* first = AdManager::Instance();
    ASSERT_NE(first, nullptr);
    openScene(kSceneWithout);
    EXPECT_EQ(AdManager::Instance(), first) << "kept across the load";
    openScene(kSceneWithAds);
    frames(1);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(engine->findObjectsOfType<AdManager>().size(), 1u) << "the scene's own one went";
}

TEST_F(AdManagerSingleton, ADestroyedManagerIsForgottenAndAfterTheResetTheSearchFindsTheKeptOne) {
    openScene(kSceneWithAds);
    ASSERT_NE(AdManager::Instance(), nullptr);
    engine->destroy(engine->findObjectOfType<AdManager>()->gameObject());
    frames(1);
    EXPECT_EQ(AdManager::Instance(), nullptr) << "a destroyed manager is no longer the singleton";
    openScene(kSceneWithAds);
    ASSERT_NE(AdManager::Instance(), nullptr);
    resetRunState();
    openScene(kSceneWithout);
    EXPECT_NE(AdManager::Instance(), nullptr) << "the kept one is found again by the search";
}
