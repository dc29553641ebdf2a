// The diamond flight to the currency bar: ten icons, the last landing 1.35 s after the first, then the diamond
// event and the callback.
#include <gtest/gtest.h>

#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "engine/core/GameObject.h"
#include "framework/core/Events.h"
#include "economy/CommonUtilsDiamondFly.h"
#include "framework/utils/CommonUtilsTween.h"
#include "support/EngineTest.h"

namespace {

class DiamondFlyTest : public engine::testing::EngineTest {};

TEST_F(DiamondFlyTest, TenIconsFlyToTheBarsDiamondIconThenTheEventAndCallback) {
  auto barGo = engine::GameObject::Create("Bar");
  auto bar = barGo->AddComponent<UICurrencyGroupController>();
  auto icon = engine::GameObject::Create("DiamondIcon");
  icon->transform()->SetParent(barGo->transform(), false);
  icon->transform()->SetPosition({100, 200, 0});
  bar->DiamondIcon = icon->transform();
  CurrencyUtils::InsUi = bar;
  DiamondModel::Instance()->SetDiamondNumber(42);
  auto start = engine::GameObject::Create("Chest");
  start->transform()->SetPosition({10, 20, 5});

  std::vector<std::pair<int, int>> events;
  Framework::EventDispatcher::Instance()->AddEventListener(
      Framework::DiamondChangedEventd::Type, Framework::EventListener([&](Framework::BaseEvent& e) {
        auto& d = static_cast<Framework::DiamondChangedEventd&>(e);
        events.emplace_back(d.CurrentNumber, d.ChangedNumber);
      }));
  int calls = 0;
  CommonUtils::AotuFlyDiamonds(start->transform(), 5, nullptr, [&] { ++calls; }, 3.0f);
  RunSeconds(0.12f);  // the bar stacks the diamonds, and 0.1 s later they leave
  ASSERT_EQ(icon->transform()->childCount(), 11);  // the hidden template and ten flying copies
  EXPECT_EQ(icon->transform()->GetChild(1)->position().z, 0.0f);

  RunSeconds(2.2f);
  EXPECT_EQ(calls, 0);
  RunSeconds(0.2f);  // 0.1 + 1.0 + 9 x 0.15 s, whatever the time argument
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{42, 1}}));
  EXPECT_EQ(icon->transform()->childCount(), 0);
}

TEST_F(DiamondFlyTest, WithoutATargetOrABarNothingFlies) {
  auto start = engine::GameObject::Create("Chest");
  int calls = 0;
  CommonUtils::AotuFlyDiamonds(start->transform(), 5, nullptr, [&] { ++calls; }, 1.0f);
  RunSeconds(2.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(start->transform()->childCount(), 0);
}

}  // namespace
