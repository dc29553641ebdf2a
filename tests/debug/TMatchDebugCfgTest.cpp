// The triple-match debug options: their order, the level and item options and the generator's file and log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "debug/TMatchDebugCfg.h"
#include "economy/ItemModel.h"
#include "engine/core/Application.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/WeeklyChallengeSystem.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;

class TMatchDebugCfgTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    options = TMatchDebugCfg::GetDebugCfg();
  }
  void Tap(int number, const std::string& first = "", const std::string& second = "") {
    options.at(static_cast<size_t>(number - 1)).ClickCallBack(first, second);
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(engine::Application::persistentDataPath() + "/Assets/DynamicCfg/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<DebugCfg> options;
};

TEST_F(TMatchDebugCfgTest, LevelAndItemOptions) {
  ASSERT_EQ(options.size(), 29u);
  EXPECT_EQ(options[0].TitleStr, "设置关卡ID");
  EXPECT_EQ(options[28].TitleStr, "清除复活礼包存档");
  Get<StorageTMatch>()->SetMainLevel(9);
  Tap(1, "x");
  Tap(1, "-2");
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 9) << "inputs that are not a level are ignored";
  Tap(1, "0");
  EXPECT_EQ(TMatchModel::Instance()->GetMainLevel(), 1) << "0 is stored, and read as 1";
  auto* items = ItemModel::Instance();
  for (auto [option, id] : std::vector<std::pair<int, int32_t>>{{4, 50001}, {6, 50003}}) {
    Tap(option);
    EXPECT_EQ(items->GetNum(id), 10) << option;
    Tap(option, "7");
    EXPECT_EQ(items->GetNum(id), 17) << option;
  }
  Tap(5);
  EXPECT_EQ(items->GetNum(50001), 0);
  Tap(2, "2");
  EXPECT_EQ(items->GetNum(50002), 2);
  Tap(3);
  EXPECT_EQ(items->GetNum(50002), 0);
}

TEST_F(TMatchDebugCfgTest, TheWeeklyCollectOptionsSendTheWeeklyCollectEventWithTheirCount) {
  std::vector<int32_t> counts;
  Framework::EventListener listener([&](Framework::BaseEvent& e) {
    if (auto* typed = dynamic_cast<WeeklyChellengeAddCollectCntEvent*>(&e)) counts.push_back(typed->cnt);
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(WeeklyChellengeAddCollectCntEvent::kName, listener);
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].TitleStr.rfind("周挑战-直接获得", 0) == 0) Tap(static_cast<int>(i + 1));
  RunFrames(1);  // queued events are delivered on the next frame
  bus->RemoveEventListener(WeeklyChellengeAddCollectCntEvent::kName, listener);
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 10, 100, 1000}));
}

TEST_F(TMatchDebugCfgTest, GenerationWritesOneLinePerLevelAndDifficultiesAreLogged) {
  Tap(12, "40", "40");
  std::string one = ReadFile("config40->40.txt");
  EXPECT_EQ(one, TMatchModel::Instance()->GetDynamicCfg(40)->ToJson() + "\n");
  Tap(12, "41", "43");
  std::string three = ReadFile("config41->43.txt");
  EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 3);
  Tap(12, "6", "5");
  EXPECT_EQ(ReadFile("config6->5.txt"), "\n");
  Tap(12, "6", "");
  EXPECT_FALSE(std::filesystem::exists(engine::Application::persistentDataPath() + "/Assets/DynamicCfg/config6->.txt"));

  log.clear();
  Tap(13, "5", "5");
  EXPECT_TRUE(log.empty());
  Tap(13, "5", "7");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, std::string("5  difficult====================>") +
                             TMatchDifficultyName(TMatchModel::Instance()->GetDifficulty(5)));
  EXPECT_EQ(log[1].text.rfind("6  difficult====================>", 0), 0u);

  EXPECT_FALSE(TMatchDebugCfg::CreateFile(engine::Application::persistentDataPath(), "../x.txt", "no"));
}

}  // namespace
