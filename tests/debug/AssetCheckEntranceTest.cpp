// The asset check's hidden entrance on the settings page: five taps on the player's id and five on the
// version, twice, leave the game for the check scene.
#include <gtest/gtest.h>

#include <string>

#include "debug/AssetCheck.h"
#include "debug/EnterAssetCheck.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIHomePageParts.h"

namespace ui_testing {
namespace {

using QuenlowSDK::Asset::AssetCheck;
using QuenlowSDK::Asset::EnterAssetCheck;

class AssetCheckEntranceTest : public RewardTest {};

TEST_F(AssetCheckEntranceTest, TwoSeriesOfTapsOnTheIdAndTheVersionOpenTheCheck) {
  auto page = engine::Instantiate(engine::Resources::Load<engine::Prefab>(UISetPart::PrefabPath));
  ASSERT_TRUE(page);
  page->AddComponent<UISetPart>();
  auto tap = [&](const char* control, int times) {
    auto* t = page->transform()->Find(std::string("BottomGroup/") + control);
    ASSERT_NE(t, nullptr) << control;
    auto button = t->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(button) << control << " takes taps";
    for (int i = 0; i < times; ++i) button->onClick.Invoke();
  };
  for (int series = 0; series < 2; ++series) {
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), AssetCheck::SceneName) << series;
    tap(EnterAssetCheck::kLeftControl, EnterAssetCheck::kTapTarget);
    tap(EnterAssetCheck::kRightControl, EnterAssetCheck::kTapTarget);
  }
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), AssetCheck::SceneName);
  EXPECT_TRUE(engine::FindObjectOfType<AssetCheck>());
}

}  // namespace
}  // namespace ui_testing
