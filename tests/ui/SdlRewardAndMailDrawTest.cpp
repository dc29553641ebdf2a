// The reward pop-up and the mail window as the desktop back end draws them off-screen, in each shipped
// language, kept as PNG files in the build folder: the pop-up's words and rewards on its panel, the mail's
// message inside its view, and each mail reward inside its slot with its count drawn on the slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/BoardPixels.h"
#include "economy/mail/MailModel.h"
#include "engine/assets/Sprite.h"
#include "engine/backends/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "support/LocaleTesting.h"
#include "ui/RewardTesting.h"
#include "ui/mail/UIMailController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

constexpr int kW = 540, kH = 960;

ResData Reward(int32_t id, int32_t count) {
  ResData r;
  r.id = id;
  r.num.Init(std::to_string(count));
  return r;
}

// `inner` lies inside `outer` on the screen, to a pixel.
void ExpectInside(engine::Transform* inner, engine::Transform* outer) {
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(outer, nullptr);
  const auto i = halvory::testing::ScreenRect(inner), o = halvory::testing::ScreenRect(outer);
  EXPECT_TRUE(i[0] >= o[0] - 1 && i[1] >= o[1] - 1 && i[2] <= o[2] + 1 && i[3] <= o[3] + 1)
      << inner->gameObject()->name << " [" << i[0] << ", " << i[1] << ", " << i[2] << ", " << i[3] << "] leaves "
      << outer->gameObject()->name << " [" << o[0] << ", " << o[1] << ", " << o[2] << ", " << o[3] << "]";
}

// How far two colours lie apart, summed over red, green and blue.
int Distance(engine::Color32 a, engine::Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class SdlRewardAndMailDrawTest : public ui_testing::RewardTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    halvory::testing::LoadShippedLocaleTables();
    if (GetParam() != LocalizationManager::Instance()->current_locale) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(GetParam()));
    }
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_P(SdlRewardAndMailDrawTest, TheRewardPopUpShowsItsWordsAndRewardsOnItsPanel) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto* w = UIGetRewardController::Show({Reward(201, 3), Reward(101, 100), Reward(1, 1)}, nullptr, 0);
  ASSERT_NE(w, nullptr);
  RunSeconds(2.5f);  // every reward shown
  engine::Transform* panel = w->transform()->Find("Root/Panel");
  screen.Shoot(GetParam() + "-reward-popup", panel);
  ASSERT_NE(panel, nullptr);
  for (const char* part : {"Root/Title", "Root/TextHint", "Root/RewardGroup"}) {
    SCOPED_TRACE(part);
    ExpectInside(w->transform()->Find(part), panel);
  }
  for (const char* part : {"Root/Title", "Root/TextHint"}) {
    auto* text = w->transform()->Find(part)->gameObject()->GetComponent<engine::Text>().get();
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->preferredWidth(), static_cast<engine::RectTransform*>(text->transform())->rect().width + 1.0f)
        << text->text();
  }
  ASSERT_EQ(w->rewardRoot()->childCount(), 3);
  for (engine::Transform* item : w->rewardRoot()->children()) ExpectInside(item, panel);
  // Each reward stands on the panel itself: the glow it appears with leaves no box around it.
  const auto p = halvory::testing::ScreenRect(panel);
  const engine::Color32 onPanel =
      screen.At(static_cast<int>(p[0] + 0.04f * (p[2] - p[0])), kH - 1 - static_cast<int>((p[1] + p[3]) / 2));
  for (engine::Transform* item : w->rewardRoot()->children()) {
    engine::Transform* glow = item->childCount() > 0 ? item->GetChild(0) : nullptr;
    ASSERT_TRUE(glow && glow->gameObject()->name.find("RewardGroupAppear") != std::string::npos);
    const auto r = halvory::testing::ScreenRect(glow);
    const engine::Color32 corner = screen.At(static_cast<int>(r[0] + 3), kH - 1 - static_cast<int>(r[3] - 3));
    EXPECT_LE(Distance(corner, onPanel), 24) << item->gameObject()->name << ": " << corner << " beside " << onPanel;
  }
  // Each reward's icon shows its picture in the picture's own colours, as the currency bar does: drawn again
  // untinted it looks the same.
  for (engine::Transform* item : w->rewardRoot()->children()) {
    auto icon = item->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    ASSERT_TRUE(icon && icon->sprite());
    const engine::Color32 shown = screen.ShootAt(GetParam() + "-reward-popup", icon->transform(), 0.5f, 0.3f);
    const engine::Color tint = icon->color();
    icon->SetColor(engine::Color::white());
    RunFrames(1);  // the frame is drawn again
    const engine::Color32 own = screen.ShootAt(GetParam() + "-reward-popup-untinted", icon->transform(), 0.5f, 0.3f);
    icon->SetColor(tint);
    RunFrames(1);
    EXPECT_LE(Distance(shown, own), 12) << icon->sprite()->name << " is drawn " << shown << ", its picture " << own;
  }
}

TEST_P(SdlRewardAndMailDrawTest, TheMailShowsItsMessageAndEachRewardInsideItsSlot) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const RoomRewardRow row{7, {1, 2}, 1, {}};  // two rewards of the bonus table
  MailModel::Instance()->SendRoomNodeRewardMail({&row});
  ASSERT_FALSE(MailModel::Instance()->MailList().empty());
  auto* w = dynamic_cast<UIMailController*>(M().OpenWindow(UINameConst::Mail));
  ASSERT_NE(w, nullptr);
  RunSeconds(1.0f);
  engine::Transform* t = w->transform();
  engine::Transform* view = t->Find("Root/MailItem/RightGroup/Scroll ViewText/Viewport");
  engine::Transform* message = t->Find("Root/MailItem/RightGroup/Scroll ViewText/Viewport/Content/Text");
  ASSERT_NE(message, nullptr);
  auto* text = message->gameObject()->GetComponent<engine::Text>().get();
  EXPECT_FALSE(text->text().empty());
  // The message's first line starts inside the view, not above it where the view's mask hides it.
  const auto m = halvory::testing::ScreenRect(message), v = halvory::testing::ScreenRect(view);
  EXPECT_LE(m[3], v[3] + 1) << "the message starts above its view";
  EXPECT_GE(m[3], v[3] - 40) << "the message starts well below the top of its view";

  engine::Transform* slot = t->Find("Root/MailItem/RightGroup/Scroll ViewReward/Viewport/Content/Item0");
  ASSERT_NE(slot, nullptr);
  ASSERT_GT(slot->childCount(), 0);
  engine::Transform* icon = slot->GetChild(0)->Find("Icon");
  engine::Transform* count = slot->GetChild(0)->Find("Text");
  const engine::Color32 onSlot = screen.ShootAt(GetParam() + "-mail", slot, 0.05f, 0.5f);
  engine::Transform* rewards = t->Find("Root/MailItem/RightGroup/Scroll ViewReward/Viewport");
  for (engine::Transform* part : {icon, count}) {
    SCOPED_TRACE(part->gameObject()->name);
    ExpectInside(part, slot);
    ExpectInside(part, rewards);
  }
  // The count is white: the slot under it must not be as light as the window's cream.
  const auto* countText = count->gameObject()->GetComponent<engine::Text>().get();
  EXPECT_GT(Distance(onSlot, engine::Color32(countText->color())), 150) << "the count cannot be read on its slot";
  halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, SdlRewardAndMailDrawTest, ::testing::Values("en", "de", "fr", "pt", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
