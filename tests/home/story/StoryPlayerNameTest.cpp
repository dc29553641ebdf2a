// The story name's length rule (UTF-16 units, cut between characters), the literal fill of "%{NAME}", and the
// walk to a chain's last line, and the refusal of a story that loops.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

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

TEST_F(StoryPlayerNameTest, TheLastLineOfAChain) {
  auto row = [](int id, int next) { return nlohmann::json{{"id", id}, {"next_id", next}, {"npc_id", 1}}; };
  std::vector<nlohmann::json> story = {row(1, 2), row(2, 3), row(3, 0), row(8, 99)};
  StoryDataConfigManager::Instance()->InitConfigsFromText(
      nlohmann::json{{"story", story}, {"npc", nlohmann::json::array()}}.dump());
  auto* table = StoryDataConfigManager::Instance();
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(1))->id, 3);
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(3))->id, 3);
  EXPECT_EQ(Home::Story::LastLine(*table->GetStoryDataConfig(8))->id, 8) << "a next id without a row ends it";
  EXPECT_EQ(Home::Story::NextLine(*table->GetStoryDataConfig(3)), nullptr);
}

// A story that leads back to a step it passed would play for ever: each loop is one error line naming where it
// closes, and its steps and those leading into it are left out; the other stories stay whole.
TEST_F(StoryPlayerNameTest, AStoryThatLoopsIsLeftOutWithOneLineNamingWhereItLoops) {
  auto row = [](int id, int next) { return nlohmann::json{{"id", id}, {"next_id", next}, {"npc_id", 1}}; };
  struct Case {
    const char* name;
    std::vector<nlohmann::json> story;
    std::vector<int32_t> kept;
    std::vector<std::string> lines;
  };
  const std::string at = "[Error] Configs/Home/storydata: the story step ";
  const std::vector<Case> cases = {
      {"a step leading to itself", {row(1, 1), row(2, 0)}, {2}, {at + "1 leads back to itself (1 > 1); the story is left out"}},
      {"two steps leading to each other, and a step into them",
       {row(1, 2), row(2, 3), row(3, 2), row(7, 1), row(8, 9), row(9, 0)},
       {8, 9},
       {at + "2 leads back to itself (2 > 3 > 2); the story is left out"}},
      {"two loops", {row(4, 4), row(5, 6), row(6, 5), row(10, 99)}, {10},
       {at + "4 leads back to itself (4 > 4); the story is left out",
        at + "5 leads back to itself (5 > 6 > 5); the story is left out"}},
      {"no loop", {row(1, 2), row(2, 3), row(3, 0), row(4, 3)}, {1, 2, 3, 4}, {}},
  };
  auto* table = StoryDataConfigManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    table->InitConfigsFromText(nlohmann::json{{"story", c.story}, {"npc", nlohmann::json::array()}}.dump());
    std::vector<int32_t> kept;
    for (const auto& config : table->GetAllStoryData()) kept.push_back(config->id);
    EXPECT_EQ(kept, c.kept);
    std::vector<std::string> errors;
    for (const auto& l : log)
      if (l.type == engine::LogType::Error) errors.push_back(l.text);
    EXPECT_EQ(errors, c.lines);
    for (const auto& s : c.story) {
      const int32_t id = s["id"];
      const bool isKept = std::find(c.kept.begin(), c.kept.end(), id) != c.kept.end();
      if (!isKept) {
        EXPECT_EQ(table->GetStoryDataConfig(id), nullptr) << id;
      }
    }
  }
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
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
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
