// The first decoration's guide as a new player meets it, drawn off-screen from the first win to the next level's
// Play: each masked step kept as a PNG in the build folder, the style choice's tip clear of the sofa it
// previews, and the wide buttons the guide points at lit to both ends.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "app/BoardPixels.h"
#include "app/HomeLoop.h"
#include "engine/core/Camera.h"
#include "engine/media/SpriteRenderer.h"
#include "home/RoomItem.h"
#include "home/RoomNode.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/GuideNpcSay.h"

namespace {

using Box = std::array<float, 4>;  // left, bottom, right, top in pixels
constexpr int32_t kBuyStep = 201011, kChoiceStep = 201012, kPlayStep = 201015;

class SdlGuideStepsScreenshotTest : public halvory::testing::HomeLoop {
 protected:
  void SetUp() override {
    HomeLoop::SetUp();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    HomeLoop::TearDown();
  }

  // The node the choice row previews, as the room's camera draws it.
  static Box PreviewedNodeOnScreen() {
    RoomNode* node = Deco()->SelectedNode();
    RoomItemGraphic* graphic = node && node->CurrentItem() ? node->CurrentItem()->Graphic() : nullptr;
    EXPECT_TRUE(graphic && graphic->Instance()) << "the choice row previews no node";
    if (!graphic || !graphic->Instance()) return {0, 0, 0, 0};
    engine::Camera* camera = node->CurrentItem()->room()->Camera();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& r : graphic->Instance()->GetComponentsInChildren<engine::SpriteRenderer>())
      if (r && r->isVisible())
        for (const engine::Vector3& p : {r->bounds().min(), r->bounds().max()}) {
          const engine::Vector3 s = camera->WorldToScreenPoint(p);
          box = {std::min(box[0], s.x), std::min(box[1], s.y), std::max(box[2], s.x), std::max(box[3], s.y)};
        }
    return box;
  }

  // The target's two ends, a few pixels in, are drawn as they are with the mask taken away.
  void ExpectTheTargetLitToBothEnds(int32_t id) {
    const auto& step = GuideSubSystem::Instance()->CurGuide();
    auto* window = dynamic_cast<UIWindow*>(GuideSubSystem::Instance()->Overlay()->OpenedWindow(step->actionParam1 + "Controller"));
    ASSERT_NE(window, nullptr);
    engine::Transform* target = window->transform()->Find(step->actionParam2);
    ASSERT_NE(target, nullptr);
    const Box r = halvory::testing::ScreenRect(target);
    std::vector<std::pair<int, int>> ends;
    for (float fx : {0.03f, 0.97f})
      ends.push_back({static_cast<int>(r[0] + fx * (r[2] - r[0])), kHeight - 1 - static_cast<int>((r[1] + r[3]) / 2)});
    std::vector<engine::Color32> masked;
    for (auto [x, y] : ends) masked.push_back(screen.At(x, y));
    auto mask = engine::FindObjectOfType<GuideMask>();
    mask->gameObject()->SetActive(false);
    RunFrames(1);
    screen.Draw(engine::DrawList::Main());
    for (size_t i = 0; i < ends.size(); ++i)
      EXPECT_TRUE(engine::testing::SdlOffscreen::Near(masked[i], screen.At(ends[i].first, ends[i].second), 6))
          << "step " << id << ": the mask dims " << target->gameObject()->name << " at " << ends[i].first << ","
          << ends[i].second << ": " << masked[i] << " for " << screen.At(ends[i].first, ends[i].second);
    mask->gameObject()->SetActive(true);
    RunFrames(1);
  }

  halvory::testing::ShotScreen screen{kWidth, kHeight};
};

TEST_F(SdlGuideStepsScreenshotTest, TheStyleChoiceTipLeavesTheSofaClearAndTheWideButtonsAreLitToBothEnds) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  std::set<int32_t> shot;
  beforeGuideTap = [&](int32_t id) {
    if (!shot.insert(id).second) return;
    RunFrames(30);  // a round hole opens from half as wide again to its size
    screen.Shoot("guide-step-" + std::to_string(id), engine::FindObjectOfType<GuideMask>()->transform());
    if (id == kChoiceStep) {
      const Box sofa = PreviewedNodeOnScreen(), tip = halvory::testing::ScreenRect(engine::FindObjectOfType<GuideNpcSay>()->transform());
      const float w = std::min(sofa[2], tip[2]) - std::max(sofa[0], tip[0]), h = std::min(sofa[3], tip[3]) - std::max(sofa[1], tip[1]);
      EXPECT_FALSE(w > 1 && h > 1) << "the tip covers " << w << " x " << h << " pixels of the sofa";
      EXPECT_GT(sofa[3] - sofa[1], 20.0f) << "the sofa is drawn";
    }
    if (id == kBuyStep || id == kChoiceStep || id == kPlayStep) ExpectTheTargetLitToBothEnds(id);
  };
  MatchGame::MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the first level never took taps";
  ListenForResults();
  ASSERT_NO_FATAL_FAILURE(PlayToEnd(board, false));
  // Home: the name the opening story asks skipped by the back key, story lines tapped on, the guide followed.
  int64_t lastSkip = -100;
  ASSERT_TRUE(RunUntil([&] {
    if (Open(UINameConst::UIGameSuccess)) TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue");
    if (Open(StorySubSystem::kNameWindow)) {
      if (engine::Time::frameCount() - lastSkip > 30) engine::testing::PressKey(engine::KeyCode::Escape);
      lastSkip = engine::Time::frameCount();
    } else if (Scene() == SceneType::Home && !GuideSubSystem::Instance()->IsStepShown() && !Open(UINameConst::GameBegin)) {
      TapWindowOverHomeAway();
    }
    return shot.count(kPlayStep) > 0;
  }, 60 * 120)) << "the guide never reached the level's Play; steps shown: " << shot.size();
  for (int32_t id : {kBuyStep, kChoiceStep}) EXPECT_TRUE(shot.count(id)) << "step " << id << " was not shown";
}

}  // namespace
