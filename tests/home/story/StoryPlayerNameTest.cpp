// The story name's length rule (UTF-16 units, cut between characters), the literal fill of "%{NAME}", and the
// walk to a chain's last line, which a looping table cannot hang.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StoryLines.h"
#include "home/story/StoryPlayerName.h"
#include "home/story/StorySubSystem.h"
#include "framework/core/WindowPort.h"
#include "support/EngineTest.h"

namespace {

using Home::Story::StoryPlayerName;

class StoryPlayerNameTest : public engine::testing::EngineTest {};

TEST_F(StoryPlayerNameTest, NamesAreCutOnCharacterBoundariesByUtf16Units) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units, four bytes
  struct Case {
    std::string text, cut;
    size_t units;
  };
  const std::vector<Case> cases = {
      {"", "", 0},
      {"Designer", "Designer", 8},
      {"Alexandrinaxy", "Alexandrin", 13},
      {"ÄÖÜäöüßéèêàá", "ÄÖÜäöüßéèê", 12},
      {"漢字の名前を入力してください", "漢字の名前を入力して", 14},
      {"abcdefghi" + emoji, "abcdefghi", 11},    // the pair would be split: it is left out whole
      {"abcdefgh" + emoji + "z", "abcdefgh" + emoji, 11},
      {"ab\xC3", "ab", 2},                       // a sequence cut short is not a character
      {"a\xED\xA0\x80z", "az", 2},               // nor is an encoded surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StoryPlayerName::Utf16Length(c.text), c.units);
    EXPECT_EQ(StoryPlayerName::Cut(c.text), c.cut);
    EXPECT_LE(StoryPlayerName::Utf16Length(StoryPlayerName::Cut(c.text)), StoryPlayerName::kMaxUnits);
  }
}

TEST_F(StoryPlayerNameTest, TheNameFillsEachReferenceAsItStands) {
  EXPECT_EQ(StoryPlayerName::Fill("Hi %{NAME}, I am %{NAME}'s friend", "Zoë"), "Hi Zoë, I am Zoë's friend");
  EXPECT_EQ(StoryPlayerName::Fill("Hi %{NAME}!", "%{NAME}"), "Hi %{NAME}!") << "a name holding the reference";
  EXPECT_EQ(StoryPlayerName::Fill("%{NAME}", "&key.story_1"), "&key.story_1");
  EXPECT_EQ(StoryPlayerName::Fill("No name here %{NAM}", "Zoë"), "No name here %{NAM}");
  EXPECT_EQ(StoryPlayerName::ForLines(), "NAME") << "without a save the word stands in";
}

TEST_F(StoryPlayerNameTest, TheLastLineOfAChainAndOfALoopingOne) {
  auto row = [](int id, int next) { return nlohmann::json{{"id", id}, {"next_id", next}, {"npc_id", 1}}; };
  std::vector<nlohmann::json> story = {row(1, 2), row(2, 3), row(3, 0), row(5, 6), row(6, 5), row(8, 99)};
  StoryDataConfigManager::Instance()->InitConfigsFromText(
      nlohmann::json{{"story", story}, {"npc", nlohmann::json::array()}}.dump());
  auto* table = StoryDataConfigManager::Instance();
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(1))->id, 3);
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(3))->id, 3);
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(5))->id, 6) << "a loop ends before the repeat";
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(8))->id, 8) << "a next id without a row ends it";
  EXPECT_EQ(Home::Story::NextLine(*table->GetStoryDataConfig(3)), nullptr);
}

// A chain that asks for the name while no name window can open goes on as if the player had closed it.
TEST_F(StoryPlayerNameTest, WithoutANameWindowTheStoryAfterTheNameStillFollows) {
  struct Recording : Home::Story::IStoryDialogue {
    std::vector<int32_t> started;
    void StartStory(const StoryDataConfig& row) override { started.push_back(row.id); }
  };
  auto row = [](int id, int trigger, int finish) {
    return nlohmann::json{{"id", id}, {"triggerType", trigger}, {"npc_id", 1}, {"stepFinishActionType", finish}};
  };
  std::vector<nlohmann::json> story = {row(1, 8, 1), row(2, 3, 0)};
  StoryDataConfigManager::Instance()->InitConfigsFromText(
      nlohmann::json{{"story", story}, {"npc", nlohmann::json::array()}}.dump());
  std::vector<std::string> opened;
  Framework::WindowPort::Serve({[&](const std::string& path, Framework::WindowHost) -> engine::Behaviour* {
                                  opened.push_back(path);
                                  return nullptr;
                                },
                                nullptr, nullptr});
  auto dialogue = std::make_shared<Recording>();
  auto* stories = StorySubSystem::Instance();
  stories->SetDialogue(dialogue);
  stories->InitStoryTrigger();
  ASSERT_TRUE(stories->TriggerStory(StoryTriggerType::Manual, 1));
  stories->StoryEnd(StoryDataConfigManager::Instance()->GetStoryDataConfig(1));
  EXPECT_EQ(opened, std::vector<std::string>{"Story/UIYourName"});
  EXPECT_EQ(dialogue->started, (std::vector<int32_t>{1, 2}));
}

}  // namespace
