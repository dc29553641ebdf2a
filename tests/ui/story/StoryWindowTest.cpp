// The story window and the name entry, driven by taps where they are drawn: lines, speakers and portraits, the
// half second in which taps are ignored, skip and the back key, the finish action of the chain's last line,
// and the name window's length rule, its literal names and the story trigger it fires on closing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StoryPlayerName.h"
#include "home/story/StorySubSystem.h"
#include "services/LocalizationManager.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageMain.h"
#include "ui/RewardTesting.h"
#include "ui/story/StoryTexts.h"
#include "ui/story/UIStoryController.h"
#include "ui/story/UIYourNameController.h"
#include "support/BuildPaths.h"

namespace ui_testing {
namespace {

using Home::Story::StoryPlayerName;
using QuenlowSDK::Storage::StorageCommon;
using QuenlowSDK::Storage::StorageManager;
using Side = UIStoryController::PortraitPos;

// A story row: speaker, side, next row, trigger, finish action and text key.
nlohmann::json Line(int id, int npc, int position, int next, int trigger, int finish, const std::string& key,
                    bool skip = true, const std::string& emotion = "talk", int opposite = 0,
                    const std::string& oppositeEmotion = "") {
  return {{"id", id},           {"next_id", next},
          {"triggerType", trigger}, {"triggerParam", ""},
          {"npc_id", npc},      {"emotion_id", emotion},
          {"opposite_npc", opposite}, {"opposite_emotion_id", oppositeEmotion},
          {"position", position}, {"dialogueBox", id % 2},
          {"skip", skip},       {"en", key},
          {"stepFinishActionType", finish}};
}

class StoryWindowTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    LocalizationManager::Instance()->SetText("line_hello", "Hello %{NAME}, welcome!");
    LocalizationManager::Instance()->SetText("line_name", "%{NAME}");
    std::vector<nlohmann::json> story = {
        // 1 → 2 → 3: James twice on the left, then Annie on the right; the last line asks for the review.
        Line(1, 1, 0, 2, 8, 0, "story_1"), Line(2, 1, 0, 3, 0, 0, "story_2"), Line(3, 3, 1, 0, 0, 3, "story_3"),
        // 10 → 11 → 12: a speaker change on the same side, then one to the other side.
        Line(10, 1, 0, 11, 8, 0, "story_1"), Line(11, 3, 0, 12, 0, 0, "story_2"), Line(12, 1, 1, 0, 0, 0, "story_3"),
        // 20: a line that cannot be skipped; 21: a speaker with no record.
        Line(20, 1, 0, 0, 8, 0, "story_1", false), Line(21, 99, 0, 0, 8, 0, "story_1"),
        // 30 asks for the name; 31 follows the name window and says the name.
        // 40 → 41: poses the characters do not have, as the shipped table asks for.
        Line(40, 1, 0, 41, 8, 0, "story_1", true, "happy", 3, "wow"), Line(41, 3, 1, 0, 0, 0, "story_2", true, "wow", 1, "idle"),
        Line(30, 3, 1, 0, 8, 1, "story_4"), Line(31, 3, 1, 0, 3, 0, "line_hello"), Line(32, 1, 0, 0, 8, 0, "line_name")};
    std::vector<nlohmann::json> npc = {{{"npcid", 1}, {"gender", 0}, {"spine_name", "James"}, {"nameKey", "npc_james"}},
                                       {{"npcid", 3}, {"gender", 1}, {"spine_name", "Annie"}, {"nameKey", "npc_annie"}}};
    StoryDataConfigManager::Instance()->InitConfigsFromText(nlohmann::json{{"story", story}, {"npc", npc}}.dump());
    Stories()->SetDialogue(std::make_shared<UIStoryDialogue>());
    Stories()->InitStoryTrigger();
    Framework::EventDispatcher::Instance()->AddEventListener(
        StorySubSystem::kReviewEvent, Framework::EventListener([this](Framework::BaseEvent&) { ++reviews; }));
  }
  static StorySubSystem* Stories() { return StorySubSystem::Instance(); }
  static UIStoryController* Window() {
    return dynamic_cast<UIStoryController*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIStory));
  }
  static UIYourNameController* NameWindow() {
    return dynamic_cast<UIYourNameController*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UINameEdit));
  }
  // Starts a row by its manual trigger, counting the end of a story without a finish action.
  UIStoryController* Play(int id) {
    EXPECT_TRUE(Stories()->TriggerStory(StoryTriggerType::Manual, id));
    Stories()->SetEndHandler([this] { ++ended; });
    return Window();
  }
  void TapScreen() { TapAt(Window(), "Root/MaskButton"); }
  void TapSkip() { TapAt(Window(), "Root/SkipButton"); }
  static std::string Shown(engine::Transform* root, const std::string& path) {
    engine::Text* t = TextAt(root, path);
    return t ? StoryTexts::Unliteral(t->text()) : "<missing " + path + ">";
  }
  std::string LeftText() { return Shown(Window()->transform(), "Root/BottomGroup/DialogGroup/LeftDialogGroup/DialogText"); }
  std::string RightText() { return Shown(Window()->transform(), "Root/BottomGroup/DialogGroup/RightDialogGroup/DialogText"); }
  void Events() { Framework::EventDispatcher::Instance()->Update(); }
  static std::string StoredName() {
    return StorageManager::Instance()->GetStorage<StorageCommon>()->Name().value_or("<none>");
  }

  int reviews = 0, ended = 0;
};

TEST_F(StoryWindowTest, ThreeLinesTapsAfterTheFreezeTheSameSpeakerKeepsThePortraitAndSkipEndsOnTheLastLine) {
  UIStoryController* w = Play(1);
  ASSERT_NE(w, nullptr) << "the story window did not open";
  EXPECT_TRUE(Stories()->IsShowing());
  RunSeconds(0.2f);
  EXPECT_EQ(LeftText(), "Welcome home! This old house needs some love.");
  TapScreen();  // inside the first half second
  EXPECT_EQ(w->CurrentLine()->id, 1) << "a tap in the first 0.5 s is ignored";
  RunSeconds(0.8f);
  engine::GameObject* james = w->ShownCharacter(Side::Left);
  ASSERT_NE(james, nullptr);
  EXPECT_EQ(james->name, "James");
  EXPECT_TRUE(ActiveAt(w->transform(), "Root/BottomGroup/DialogGroup/LeftDialogGroup/CornerImage"))
      << "a line with a next one shows the marker";

  TapScreen();
  ASSERT_EQ(w->CurrentLine()->id, 2);
  EXPECT_EQ(LeftText(), "Let us start with the living room.") << "the same speaker's text is replaced at once";
  EXPECT_EQ(w->ShownCharacter(Side::Left), james) << "the same speaker keeps the portrait";
  EXPECT_TRUE(ActiveAt(w->transform(), "Root/BottomGroup/LeftNPCGroup"));
  EXPECT_TRUE(ActiveAt(w->transform(), "Root/BottomGroup/DialogGroup/LeftCharacterNameGroup"));
  RunSeconds(0.2f);
  EXPECT_FALSE(w->IsAnimating());
  TapScreen();
  EXPECT_EQ(w->CurrentLine()->id, 2) << "each line freezes taps for half a second";

  // Skip during the next line's freeze: the chain ends on line 3, whose action asks for the review.
  TapSkip();
  EXPECT_TRUE(w->IsExiting());
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/SkipButton"));
  RunSeconds(1.0f);
  Events();
  EXPECT_EQ(Window(), nullptr) << "the window closes after its exit";
  EXPECT_FALSE(Stories()->IsShowing());
  EXPECT_EQ(reviews, 1) << "the last line's finish action ran";
  EXPECT_EQ(ended, 0) << "not the action of line 2";
}

TEST_F(StoryWindowTest, ASpeakerChangeOnTheSameSideReplacesThePortraitAndOneToTheOtherSideGreysTheFirst) {
  UIStoryController* w = Play(10);
  ASSERT_NE(w, nullptr);
  RunSeconds(1.0f);
  TapScreen();
  ASSERT_EQ(w->CurrentLine()->id, 10) << "the portrait slides out before the next line shows";
  RunSeconds(0.1f);
  auto sliding = w->transform()->Find("Root/BottomGroup/LeftNPCGroup/CharacterImage")->gameObject()->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(sliding->color().r, 1.0f) << "the outgoing speaker slides out lit";
  RunSeconds(0.9f);
  ASSERT_EQ(w->CurrentLine()->id, 11);
  ASSERT_NE(w->ShownCharacter(Side::Left), nullptr);
  EXPECT_EQ(w->ShownCharacter(Side::Left)->name, "Annie");
  EXPECT_EQ(Shown(w->transform(), "Root/BottomGroup/DialogGroup/LeftCharacterNameGroup/BgImage/NameText"), "Annie");

  TapScreen();
  RunSeconds(1.0f);
  ASSERT_EQ(w->CurrentLine()->id, 12);
  EXPECT_EQ(RightText(), "That looks much better already!");
  EXPECT_TRUE(ActiveAt(w->transform(), "Root/BottomGroup/LeftNPCGroup")) << "the old speaker stays";
  auto grey = w->transform()->Find("Root/BottomGroup/LeftNPCGroup/CharacterImage")->gameObject()->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(grey->color().r, 0.5f) << "and is greyed";
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/BottomGroup/DialogGroup/RightDialogGroup/CornerImage"))
      << "the last line shows no marker";

  TapScreen();
  RunSeconds(1.0f);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(ended, 1) << "the chain ended by taps on its last line";
}

TEST_F(StoryWindowTest, TheBackKeySkipsWhereSkipIsShownAndOtherwiseWaitsForTheTap) {
  UIStoryController* w = Play(20);
  ASSERT_NE(w, nullptr);
  RunSeconds(1.0f);
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/SkipButton")) << "a line that cannot be skipped hides skip";
  PressBack();
  EXPECT_FALSE(w->IsExiting()) << "the back key does not skip it";
  EXPECT_EQ(Window(), w);
  TapScreen();
  RunSeconds(1.0f);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(ended, 1);

  w = Play(1);
  RunSeconds(0.1f);
  PressBack();
  EXPECT_TRUE(w->IsExiting()) << "where skip shows, the back key skips";
  RunSeconds(1.0f);
  Events();
  EXPECT_EQ(reviews, 1);
}

TEST_F(StoryWindowTest, APoseTheCharacterDoesNotHaveLeavesItsPoseAndTheStoryGoesOn) {
  UIStoryController* w = Play(40);
  ASSERT_NE(w, nullptr);
  RunSeconds(1.0f);
  TapScreen();
  RunSeconds(1.0f);
  ASSERT_EQ(w->CurrentLine()->id, 41) << "the next line shows";
  ASSERT_NE(w->ShownCharacter(Side::Right), nullptr);
  EXPECT_EQ(w->ShownCharacter(Side::Right)->name, "Annie");
  EXPECT_FALSE(w->IsAnimating());
  TapScreen();
  RunSeconds(1.0f);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(ended, 1);
}

TEST_F(StoryWindowTest, ASpeakerWithoutARecordEndsTheStoryAndLeavesNoWindow) {
  ASSERT_NE(Play(21), nullptr);
  EXPECT_TRUE(GameLogContains("npcconfig:99 StoryID:21"));
  RunSeconds(1.0f);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Stories()->IsShowing());
  EXPECT_TRUE(GameLogContains("End a null story"));
}

TEST_F(StoryWindowTest, WithoutAWindowToPlayInTheChainEndsOnItsLastLine) {
  engine::Resources::SetRoot(dataDir);  // no window template can be loaded
  EXPECT_TRUE(Stories()->TriggerStory(StoryTriggerType::Manual, 1));
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Stories()->IsShowing());
  Events();
  EXPECT_EQ(reviews, 1) << "line 3's finish action ran";
}

TEST_F(StoryWindowTest, TheNameWindowStoresACutNameAndItsCloseFiresTheStoryThatSaysTheName) {
  Play(30);
  RunSeconds(1.0f);
  TapScreen();
  RunSeconds(1.0f);
  UIYourNameController* name = NameWindow();
  ASSERT_NE(name, nullptr) << "the story's last line opens the name window";
  EXPECT_EQ(StoredName(), "Designer") << "a player without a name has the default once the window exists";
  EXPECT_EQ(name->NameInput()->text(), "Designer");
  RunSeconds(0.6f);

  name->NameInput()->SetText("");
  name->NameInput()->Type("Alexandrinaxy");  // 13 characters, as a paste
  EXPECT_EQ(name->NameInput()->text(), "Alexandrin");
  TapAt(name, UIYourNameController::kConfirmPath);
  RunSeconds(1.0f);
  EXPECT_EQ(NameWindow(), nullptr);
  EXPECT_EQ(StoredName(), "Alexandrin");
  std::string published;
  EXPECT_TRUE(LocalizationManager::Instance()->TryGetLocalizedString("NAME", published));
  EXPECT_EQ(published, "Alexandrin");
  ASSERT_NE(Window(), nullptr) << "closing fires the trigger of the story after the name";
  EXPECT_EQ(Window()->CurrentLine()->id, 31);
  EXPECT_EQ(RightText(), "Hello Alexandrin, welcome!");
}

// Each name typed into the field: what the field keeps, what is stored after confirming, and the line that
// says it.
TEST_F(StoryWindowTest, NamesAreCutBetweenCharactersAndStayLiteral) {
  struct Case {
    std::string typed, kept, stored;
  };
  const std::vector<Case> cases = {
      {"", "", "Designer"},                                                     // empty: the old name stays
      {"Zoë", "Zoë", "Zoë"},                                                    // two-byte characters count one
      {"ÄÖÜäöüßéèêàá", "ÄÖÜäöüßéèê", "ÄÖÜäöüßéèê"},                              // 12 characters → 10
      {"abcdefghi\xF0\x9F\x98\x80", "abcdefghi", "abcdefghi"},                  // an emoji is not cut in half
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},  // 6 emoji → 5
      {"&key.story_1", "&key.story", "&key.story"},                             // a key stays text
      {"%{NAME}", "%{NAME}", "%{NAME}"},                                         // so does the reference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StorageManager::Instance()->GetStorage<StorageCommon>()->SetName(std::string("Designer"));
    ASSERT_NE(M().OpenWindow(UINameConst::UINameEdit), nullptr);
    UIYourNameController* name = NameWindow();
    RunSeconds(0.6f);
    name->NameInput()->SetText("");
    name->NameInput()->Type(c.typed);
    EXPECT_EQ(name->NameInput()->text(), c.kept);
    EXPECT_EQ(Shown(name->transform(), "Root/InputFieldName/Text"), c.kept) << "the field shows what is typed";
    TapAt(name, UIYourNameController::kConfirmPath);
    RunSeconds(1.0f);
    ASSERT_EQ(NameWindow(), nullptr);
    EXPECT_EQ(StoredName(), c.stored);
    // The story after the name plays once; it is skipped here.
    if (UIStoryController* after = Window()) {
      after->skip();
      RunSeconds(1.0f);
    }
    // The line that is only the name shows it as stored.
    Stories()->DEBUG_StartStory(32);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(LeftText(), c.stored);
    Window()->skip();
    RunSeconds(1.0f);
  }
  EXPECT_EQ(engine::textmetrics::MeasureWidth(StoryTexts::kJoiner, 48), 0.0f)
      << "what keeps a name from being read as a key takes no room on screen";
}

TEST_F(StoryWindowTest, TheCloseButtonAndTheBackKeyKeepTheNameAndStillFireTheTrigger) {
  StorageManager::Instance()->GetStorage<StorageCommon>()->SetName(std::string("Mia"));
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "back key" : "close button");
    Stories()->InitStoryTrigger();
    ASSERT_NE(M().OpenWindow(UINameConst::UINameEdit), nullptr);
    RunSeconds(0.6f);
    NameWindow()->NameInput()->SetText("Noah");
    if (back)
      PressBack();
    else
      TapAt(NameWindow(), UIYourNameController::kClosePath);
    RunSeconds(1.0f);
    EXPECT_EQ(NameWindow(), nullptr);
    EXPECT_EQ(StoredName(), "Mia");
    ASSERT_NE(Window(), nullptr) << "the trigger after the name fired";
    EXPECT_EQ(Window()->CurrentLine()->id, 31);
    EXPECT_EQ(RightText(), "Hello Mia, welcome!");
    Window()->skip();
    RunSeconds(1.0f);
    // The row has fired: it is recorded, so the second round needs it again.
    StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->StoryData().FinishedStoryTrigger().Clear();
  }
}

TEST_F(StoryWindowTest, TheKeyboardTypesIntoTheFocusedField) {
  ASSERT_NE(M().OpenWindow(UINameConst::UINameEdit), nullptr);
  RunSeconds(0.6f);
  UINameInputField* field = NameWindow()->NameInput();
  field->SetText("");
  TapAt(NameWindow(), UIYourNameController::kInputPath);
  EXPECT_TRUE(field->IsFocused());
  for (auto key : {engine::KeyCode::L, engine::KeyCode::E, engine::KeyCode::O, engine::KeyCode::Backspace,
                   engine::KeyCode::A, engine::KeyCode::Alpha2}) {
    engine::testing::PressKey(key);
    RunFrames(2);
  }
  EXPECT_EQ(field->text(), "lea2");
}

}  // namespace
// Each pose the shipped stories ask of a speaker (and of the one across), and the poses the windows that show a
// character start with, is one of that character's animations: a missing one leaves the portrait still.
TEST(ShippedStoryPoses, EveryPoseAskedForIsOneOfTheCharactersAnimations) {
  auto read = [](const std::string& relative) {
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/" + relative);
    return nlohmann::json::parse(in, nullptr, false);
  };
  const nlohmann::json table = read("Configs/Home/storydata.json");
  ASSERT_TRUE(table.is_object());
  std::map<int, std::string> spineOf;
  for (const auto& npc : table["npc"]) spineOf[npc["npcid"].get<int>()] = npc["spine_name"].get<std::string>();
  std::set<std::pair<std::string, std::string>> asked = {{"Annie", "idle"}, {"James", "idle2"}};
  for (const auto& line : table["story"]) {
    if (spineOf.count(line["npc_id"].get<int>())) asked.emplace(spineOf[line["npc_id"].get<int>()], line["emotion_id"]);
    const int opposite = line["opposite_npc"].get<int>();
    if (spineOf.count(opposite)) asked.emplace(spineOf[opposite], line["opposite_emotion_id"]);
  }
  for (const auto& [spine, pose] : asked) {
    const nlohmann::json skeleton = read("Spine/" + spine + ".skeleton.json");
    ASSERT_TRUE(skeleton.is_object()) << spine;
    EXPECT_TRUE(skeleton["animations"].contains(pose)) << spine << " has no animation " << pose;
  }
}

}  // namespace ui_testing
