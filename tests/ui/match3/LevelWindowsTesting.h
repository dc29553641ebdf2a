// Level window tests: a save store, the design tables with the pre-level item rows, and the level data with
// chosen level types and win streak start.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "ui/RewardTesting.h"

namespace ui_testing {

// Reads a table from the assets folder into a fresh value that a test may edit freely. A missing
// file gives empty text, on which the parser throws, so the test stops there.
inline nlohmann::json ShippedTable(const std::string& path) {
  std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Base for the level window tests. It loads edited copies of the shipped tables, so item prices,
// amounts and unlock levels are known here and do not move with the design data.
class LevelWindowTest : public RewardTest {
 protected:
  static constexpr int32_t kItemCost = 500;
  static constexpr int32_t kItemPack = 3;
  static constexpr int32_t kItemInit = 2;
  static constexpr int32_t kItemUnlockLevel = 5;

  void SetUp() override {
    RewardTest::SetUp();
    auto main = ShippedTable("Configs/Home/globaldata.json");
    // Adds rows for the ids 5 to 7, the rocket, bomb and light ball, which open at level 5.
    for (int32_t id = 5; id <= 7; ++id)
      main["boosts"].push_back({{"id", id}, {"name", "UI_boost_name_" + std::to_string(id)}, {"initAmount", kItemInit},
                                {"unlockLevel", kItemUnlockLevel}, {"costType", 101}, {"costAmount", kItemCost},
                                {"buyCount", kItemPack}, {"desc", "UI_boost_desc_" + std::to_string(id)}});
    Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(main.dump());
    LoadLevels(0, 15);
    // Both reads are made for their effect: they empty lists that an earlier test may have left in
    // the shared game data.
    MatchGame::MatchGameData::Instance()->FetchPreItems();
    MatchGame::MatchGameData::Instance()->FetchWinChallengeItems();
  }

  // Level 10 gets `levelType`; the win streak opens after `streakStart` passed levels.
  void LoadLevels(int32_t levelType, int32_t streakStart) {
    // Starts from the shipped file each time, so changes from an earlier call do not pile up.
    auto levels = ShippedTable("Configs/Home/leveldata.json");
    for (auto& row : levels["levelconfig"])
      if (row["id"] == 10) row["level_type"] = levelType;
    auto& global = levels["global"].is_array() ? levels["global"][0] : levels["global"];
    global["WinChallengeStartLevel"] = streakStart;
    MatchGame::MatchConfigManager::Instance()->InitConfigsFromText(levels.dump());
  }

  static QuenlowSDK::Storage::StorageM3Game* M3() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  }
  static UserData* Wallet() { return UserData::Instance(); }
  // Writing the entry is what unlocks the item; its value is the saved choice, so false means
  // unlocked but not chosen.
  static void Unlock(ResourceId item, bool selected, int32_t count) {
    M3()->BoostUseState().Set(static_cast<int32_t>(item), selected);
    Wallet()->SetRes(item, count);
  }
  template <typename T>
  T* Open(const std::string& path) {
    // A window of another type gives null and a failed expectation, but the test goes on, so
    // callers check the result before using it.
    auto* window = dynamic_cast<T*>(M().OpenWindow(path));
    EXPECT_NE(window, nullptr) << path;
    RunFrames(2);
    return window;
  }
};

}  // namespace ui_testing
