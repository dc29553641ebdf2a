// The triple-match debug options: their order, the level and item options and the generator's file and log.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "debug/TMatchDebugCfg.h"
#include "economy/ItemModel.h"
#include "engine/core/Application.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "triplematch/FsmParamTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "triplematch/WeeklyChallengeSystem.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;

// Taps the debug options by their place in the list and checks what each leaves behind in the
// save, the items, the events, the scene changes, the files or the log. The fixture builds the
// list afresh for each test, after the managers and the item configuration are ready. Where an
// option reaches outside the models, the test puts its own recorder in place of the scene routes
// or the window server and compares what was recorded.
class TMatchDebugCfgTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    options = TMatchDebugCfg::GetDebugCfg();
  }
  // Numbers start at 1, as in the tests' comments. Number 0 wraps to a huge index, and at() throws
  // for it as for any number past the end.
  void Tap(int number, const std::string& first = "", const std::string& second = "") {
    options.at(static_cast<size_t>(number - 1)).ClickCallBack(first, second);
  }
  // The path is relative to the working folder. A file that is missing reads as an empty string,
  // the same as an empty file.
  static std::string ReadFile(const std::string& name) {
    std::ifstream in("Assets/DynamicCfg/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<DebugCfg> options;
};

TEST_F(TMatchDebugCfgTest, LevelAndItemOptions) {
  // The tests pick options by number, so the size and the two end titles catch an option added or
  // removed before the numbers below go astray.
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
  // With no input the option adds 10, with "7" it adds 7 to what is there: 10, then 17.
  for (auto [option, id] : std::vector<std::pair<int, int32_t>>{{4, 50001}, {6, 50003}}) {
    Tap(option);
    EXPECT_EQ(items->GetNum(id), 10) << option;
    Tap(option, "7");
    EXPECT_EQ(items->GetNum(id), 17) << option;
  }
  // The loop left 17 of this item, so the zero shows that the option clears the whole stock.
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
  // rfind with position 0 matches only at the start of the title. The index goes up by one because
  // Tap counts from 1, and the counts arrive in list order.
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].TitleStr.rfind("周挑战-直接获得", 0) == 0) Tap(static_cast<int>(i + 1));
  RunFrames(1);  // queued events are delivered on the next frame
  bus->RemoveEventListener(WeeklyChellengeAddCollectCntEvent::kName, listener);
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 10, 100, 1000}));
}

// Options 7 and 8 enter a level through the scene state machine: the regular one as the mode enters it (its
// transition, then the scene with the level the fail count selects), the easier one straight into its easier
// layout. Option 25 puts the weekly challenge on its last step.
TEST_F(TMatchDebugCfgTest, TheLevelEntriesEnterTheLevelAndTheLastStepOptionMovesTheWeek) {
  // Served() gives the shared routes by reference, so this copy keeps what the last statement puts
  // back.
  const TMatchSceneRoutes before = TMatchSceneRoutes::Served();
  std::vector<std::pair<SceneType, std::shared_ptr<FsmParamTMatch>>> changes;
  int transitions = 0;
  // Calling finish at once lets the scene change happen inside the tap. Without it the regular
  // entry would stop at the transition and record no change.
  TMatchSceneRoutes::Served().showTMatchTransition = [&](std::function<void()> finish) {
    ++transitions;
    finish();
  };
  // The pointer form of any_cast gives null for a parameter of another type instead of throwing,
  // and the ASSERT on the recorded pointer then reports it.
  TMatchSceneRoutes::Served().changeScene = [&](SceneType type, std::any param) {
    auto* p = std::any_cast<std::shared_ptr<FsmParamTMatch>>(&param);
    changes.push_back({type, p ? *p : nullptr});
  };
  auto* model = TMatchModel::Instance();
  Tap(7, "5");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(transitions, 1);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 5);
  EXPECT_EQ(changes[0].first, SceneType::TMGame);
  ASSERT_TRUE(changes[0].second);
  EXPECT_EQ(changes[0].second->level, 5);
  Tap(8, "3");
  ASSERT_EQ(changes.size(), 2u);
  ASSERT_TRUE(changes[1].second);
  EXPECT_EQ(changes[1].second->level, 3);
  ASSERT_TRUE(model->GetLevel(3));
  ASSERT_TRUE(changes[1].second->layoutCfg);
  EXPECT_EQ(changes[1].second->layoutCfg->Id, model->GetLayout(3, model->GetLevel(3)->EasierLayoutId)->Id);
  Tap(8, "x");
  EXPECT_EQ(changes.size(), 2u) << "an input that is not a level enters nothing";

  auto& week = Get<StorageTMatch>()->WeeklyChallenge();
  week.SetCurWeekId(1);
  week.SetCurLevel(1);
  const auto rewards = TMatchWeeklyChallengeModel().GetCurWeekRewards();
  // At least two steps are needed for the sum below to cover one. With five steps the option
  // should leave level 5, 4 claims and the collect numbers of the first four added up.
  ASSERT_GE(rewards.size(), 2u);
  Tap(25);
  const auto c = static_cast<int32_t>(rewards.size());
  int32_t sum = 0;
  for (int32_t i = 0; i < c - 1; ++i) sum += rewards[i].CollectNum;
  EXPECT_EQ(week.CurLevel(), c);
  EXPECT_EQ(week.CurClaimCnt(), c - 1);
  EXPECT_EQ(week.CurCollectItemNum(), sum);
  TMatchSceneRoutes::Served() = before;
}

TEST_F(TMatchDebugCfgTest, GenerationWritesOneLinePerLevelAndDifficultiesAreLogged) {
  // The files go to the working folder's "Assets/DynamicCfg": this test works in its own data folder.
  struct Within {
    // The member initialiser runs before the constructor body, so it holds the old folder. The
    // destructor goes back there even when an ASSERT leaves the test early.
    std::filesystem::path before = std::filesystem::current_path();
    explicit Within(const std::string& folder) { std::filesystem::current_path(folder); }
    ~Within() { std::filesystem::current_path(before); }
  } within(engine::Application::persistentDataPath());
  Tap(12, "40", "40");
  std::string one = ReadFile("config40->40.txt");
  EXPECT_EQ(one, TMatchModel::Instance()->GetDynamicCfg(40)->ToJson() + "\n");
  // Both ends are included: 41 to 43 gives three lines, and 40 to 40 above gives one.
  Tap(12, "41", "43");
  std::string three = ReadFile("config41->43.txt");
  EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 3);
  Tap(12, "6", "5");
  // A reversed range still writes a file with a lone newline. A missing file would read as an
  // empty string and fail here.
  EXPECT_EQ(ReadFile("config6->5.txt"), "\n");
  Tap(12, "6", "");
  EXPECT_FALSE(std::filesystem::exists("Assets/DynamicCfg/config6->.txt"));

  // The capture keeps adding lines, so those logged by the generation must go before counting.
  log.clear();
  // Here the end is left out, unlike in option 12: 5 to 5 logs nothing, 5 to 7 logs levels 5 and
  // 6.
  Tap(13, "5", "5");
  EXPECT_TRUE(log.empty());
  Tap(13, "5", "7");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, std::string("5  difficult====================>") +
                             TMatchDifficultyName(TMatchModel::Instance()->GetDifficulty(5)));
  EXPECT_EQ(log[1].text.rfind("6  difficult====================>", 0), 0u);

  EXPECT_FALSE(TMatchDebugCfg::CreateFile(engine::Application::persistentDataPath(), "../x.txt", "no"));
}

// The options that win, time out or leave for the login take the debug window down with them; the others
// leave it up. The ticket and bonus-timer stamps are on the clock their items are read against, whatever
// the device's zone.
TEST_F(TMatchDebugCfgTest, LeavingOptionsCloseTheDebugWindowAndTimedStampsFollowTheServerClock) {
  const Framework::WindowPort::Server before = Framework::WindowPort::Current();
  std::vector<std::string> closed;
  Framework::WindowPort::Server windows;
  // Records the path along with the destroy flag, so a window that is merely hidden does not pass
  // for a destroyed one.
  windows.close = [&closed](const std::string& path, bool destroy) {
    closed.push_back(path + (destroy ? " destroyed" : " hidden"));
    return true;
  };
  Framework::WindowPort::Serve(windows);
  auto& week = Get<StorageTMatch>()->WeeklyChallenge();
  week.SetCurWeekId(1);
  week.SetCurLevel(1);
  const std::string debugWindow = UINameConst::UITMatchDebugUI + " destroyed";
  // Each entry holds the option, its first input and whether the window should close. Option 1
  // appears twice because a refused input leaves the window up. The comparison also fails on a
  // second close.
  for (auto [option, first, closes] : std::vector<std::tuple<int, std::string, bool>>{
           {1, "x", false}, {1, "3", true}, {2, "1", false}, {9, "", true}, {10, "", true}, {25, "", true},
           {19, "", true}, {26, "", true}, {27, "", false}}) {
    closed.clear();
    Tap(option, first);
    EXPECT_EQ(closed, closes ? std::vector<std::string>{debugWindow} : std::vector<std::string>{}) << option;
  }
  Framework::WindowPort::Serve(before);

  // This zone is eight hours ahead of UTC. A stamp taken in local time would be 28,800,000 ms off
  // the 30,000 expected below.
  clock->SetZone("Asia/Shanghai");
  auto* items = ItemModel::Instance();
  Tap(24);
  EXPECT_EQ(items->GetCountdown(50304), 30000u) << "thirty seconds of bonus left, not the zone's offset more";
  EXPECT_TRUE(items->IsUnlimitedItem(50304));
  // Gives option 3 something to clear, since its time stamp is checked along with the zero count.
  items->Add(50002, 3);
  Tap(3);
  EXPECT_EQ(items->GetNum(50002), 0);
  EXPECT_EQ(items->GetTimestamp(50002), static_cast<uint64_t>(clock->NowUtcMs()));
}

}  // namespace
