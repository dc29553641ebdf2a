// The asset check's hidden entrance: the check opens on the second time both controls reach the tap target
// together, the first only resets them; one control tapped past the target keeps it shut. The check scene
// itself comes from the bundle built into the game.
#include <gtest/gtest.h>

#include <string>

#include "debug/AssetCheck.h"
#include "debug/EnterAssetCheck.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Asset.h"
#include "engine/core/Scene.h"
#include "sdk/asset/ResourcesManager.h"
#include "support/EngineTest.h"

namespace {

using QuenlowSDK::Asset::EnterAssetCheck;

// Drives the entrance only through its two click handlers and reads its public counters after each
// run of taps. The counters live in the component, so each scenario makes its own. The scene test
// skips the entrance and calls CheckStart directly, comparing the caches, the active scene and the
// loadable scenes before and after.
class EnterAssetCheckTest : public engine::testing::EngineTest {
 protected:
  EnterAssetCheck* Make() { return engine::GameObject::Create("Entrance")->AddComponent<EnterAssetCheck>().get(); }
  static void Taps(EnterAssetCheck* e, const std::string& sequence) {
    // Any character other than 'L' counts as a right tap.
    for (char c : sequence) c == 'L' ? e->LeftOnClick() : e->RightOnClick();
  }
};

TEST_F(EnterAssetCheckTest, TheSecondSeriesOpensTheCheckAndAnOvershootKeepsItShut) {
  const std::string series(EnterAssetCheck::kTapTarget, 'L');
  const std::string both = series + std::string(EnterAssetCheck::kTapTarget, 'R');
  auto* e = Make();
  Taps(e, both);
  EXPECT_FALSE(e->enter) << "the first series only resets the counters";
  EXPECT_EQ(e->leftCnt, 0);
  EXPECT_EQ(e->rightCnt, 0);
  EXPECT_EQ(e->loopTime, 0);
  // The left counter stops one short while the right one is at the target, so the single left tap
  // that follows completes the pair and opens the check.
  Taps(e, std::string(EnterAssetCheck::kTapTarget - 1, 'L') + std::string(EnterAssetCheck::kTapTarget, 'R'));
  EXPECT_FALSE(e->enter);
  Taps(e, "L");
  EXPECT_TRUE(e->enter) << "the second series opens the check";
  Taps(e, both);
  EXPECT_TRUE(e->enter) << "and only once";

  auto* over = Make();
  // Left ends at kTapTarget + 1 and right at kTapTarget, so the two are never at the target
  // together and loopTime keeps its starting 1.
  Taps(over, series + "L" + std::string(EnterAssetCheck::kTapTarget, 'R'));
  Taps(over, both + both);
  EXPECT_FALSE(over->enter) << "past the target the counters only grow";
  EXPECT_EQ(over->loopTime, 1);
}

TEST_F(EnterAssetCheckTest, TheCheckSceneIsLoadedFromTheBundleBuiltIntoTheGame) {
  using QuenlowSDK::Asset::AssetCheck;
  EXPECT_FALSE(engine::SceneManager::CanLoad(AssetCheck::SceneName)) << "no scene file of that name outside the bundle";
  auto* resources = QuenlowSDK::Asset::ResourcesManager::Instance();
  // Puts something in the cache first, or the zero size after CheckStart would prove nothing.
  ASSERT_TRUE(resources->LoadResource<engine::TextAsset>("Configs/Home/globaldata"));
  ASSERT_GT(resources->ObjectCacheSize(), 0u);
  // No frame runs before the checks below, so the scene must be active when this call returns.
  AssetCheck::CheckStart();
  EXPECT_EQ(resources->ObjectCacheSize(), 0u) << "the check starts from empty caches";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), AssetCheck::SceneName);
  EXPECT_TRUE(engine::FindObjectOfType<AssetCheck>());
  EXPECT_FALSE(engine::SceneManager::CanLoad(AssetCheck::SceneName)) << "the bundle is closed once the scene is built";
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

}  // namespace
