// A returning player at home in the real game, headless, reads a story by taps where it is drawn: the lines
// over the home screen, the name window its last line opens, a name typed on the keyboard and confirmed, and
// home back with the room taking taps again.
#include <gtest/gtest.h>

#include "app/DecorationHome.h"
#include "home/story/StoryPlayerName.h"
#include "home/story/StorySubSystem.h"
#include "ui/story/UIStoryController.h"

namespace {

constexpr int32_t kNode = halvory::testing::kDecorationNode;

class StorySessionTest : public halvory::testing::DecorationHome {
 protected:
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
  static std::string Where() {
    auto* w = dynamic_cast<UIStoryController*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIStory));
    if (!w) return " (no story window)";
    return " (line " + std::to_string(w->CurrentLine() ? w->CurrentLine()->id : 0) + ", animating " +
           std::to_string(w->IsAnimating()) + ", exiting " + std::to_string(w->IsExiting()) + ", freeze " +
           std::to_string(w->ClickFreezingTime()) + ")";
  }
  void Press(engine::KeyCode key) {
    engine::testing::PressKey(key);
    RunFrames(2);
  }
};

TEST_F(StorySessionTest, AStoryAtHomeIsTappedThroughIntoTheNameWindowAndHomeComesBack) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  // The shipped story 1 → 2, whose last line asks for the player's name.
  StorySubSystem::Instance()->DEBUG_StartStory(1);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIStory); }, 60)) << "the story window did not open";
  ASSERT_TRUE(RunUntil([] { return !UIMainGroupController::Instance->IsBtnsShowed(); }, 60))
      << "the home screen stays under the story";
  ASSERT_TRUE(RunUntil([this] {
    TapButton(UINameConst::UIStory, "Root/MaskButton");
    return Open(UINameConst::UINameEdit);
  }, 60 * 10)) << "taps did not read the story through to the name window" << Where();
  EXPECT_FALSE(Open(UINameConst::UIStory));

  RunFrames(40);  // the window's appear
  for (int i = 0; i < 8; ++i) Press(engine::KeyCode::Backspace);  // "Designer"
  for (auto key : {engine::KeyCode::R, engine::KeyCode::O, engine::KeyCode::B, engine::KeyCode::I, engine::KeyCode::N})
    Press(key);
  ASSERT_TRUE(RunUntil([this] {
    TapButton(UINameConst::UINameEdit, "Root/Button");
    return !Open(UINameConst::UINameEdit);
  }, 60 * 5)) << "the confirm did not take the tap";
  EXPECT_EQ(Home::Story::StoryPlayerName::Stored(), "robin");
  ASSERT_TRUE(RunUntil([] { return UIMainGroupController::Instance->IsBtnsShowed(); }, 60 * 2))
      << "the home screen came back";
  EXPECT_FALSE(StorySubSystem::Instance()->IsShowing());

  ASSERT_TRUE(TapWhenFree(BubblePath(kNode))) << "the bubble is not on screen after the story";
  EXPECT_TRUE(Deco()->PurchasePanel()->IsShown()) << "the room takes taps again";
}

}  // namespace
