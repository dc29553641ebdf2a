// The story window and the name entry as the desktop back end draws them off-screen, kept as PNG files in the
// build folder to look at: the dialogue box and the skip button where a thumb finds them, the name field and
// its confirm button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "ui/RewardTesting.h"
#include "ui/story/UIStoryController.h"
#include "ui/story/UIYourNameController.h"

namespace {

constexpr int kW = 360, kH = 640;

using SdlStoryWindowDrawTest = halvory::testing::ShotScreenTest<ui_testing::RewardTest, kW, kH>;

TEST_F(SdlStoryWindowDrawTest, TheDialogueAndTheNameEntryAreDrawnWhereTheyAreTapped) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  std::vector<nlohmann::json> story = {{{"id", 1}, {"triggerType", 8}, {"npc_id", 3}, {"emotion_id", "talk"},
                                        {"position", 0}, {"opposite_npc", 1}, {"skip", true}, {"en", "story_1"}}};
  std::vector<nlohmann::json> npc = {{{"npcid", 1}, {"gender", 0}, {"spine_name", "James"}, {"nameKey", "npc_james"}},
                                     {{"npcid", 3}, {"gender", 1}, {"spine_name", "Annie"}, {"nameKey", "npc_annie"}}};
  StoryDataConfigManager::Instance()->InitConfigsFromText(nlohmann::json{{"story", story}, {"npc", npc}}.dump());
  StorySubSystem::Instance()->SetDialogue(std::make_shared<UIStoryDialogue>());
  StorySubSystem::Instance()->InitStoryTrigger();
  ASSERT_TRUE(StorySubSystem::Instance()->TriggerStory(StoryTriggerType::Manual, 1));
  RunSeconds(1.0f);
  auto* story_window = dynamic_cast<UIStoryController*>(M().GetOpenedWindowByPath(UINameConst::UIStory));
  ASSERT_NE(story_window, nullptr);
  const engine::Color32 box =
      screen.Shoot("story-dialogue", story_window->transform()->Find("Root/BottomGroup/DialogGroup/LeftDialogGroup"));
  EXPECT_GT(box.r + box.g + box.b, 600) << "the light dialogue box is drawn at the bottom";
  // Beside its centred label, which is light.
  const engine::Color32 skip =
      screen.ShootAt("story-dialogue", story_window->transform()->Find("Root/SkipButton"), 0.1f, 0.5f);
  EXPECT_LT(skip.r + skip.g + skip.b, 300) << "the dark skip button is drawn in its corner";
  story_window->skip();
  RunSeconds(1.0f);

  auto* name = dynamic_cast<UIYourNameController*>(M().OpenWindow(UINameConst::UINameEdit));
  ASSERT_NE(name, nullptr);
  RunSeconds(0.8f);
  const engine::Color32 ok = screen.Shoot("story-name-entry", name->transform()->Find("Root/Button"));
  EXPECT_GT(ok.g, ok.r + 30) << "the green confirm button is drawn where it is tapped";
  halvory::testing::ExpectTextsInsideTheirImages(name->gameObject());
}

}  // namespace
