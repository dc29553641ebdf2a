// The triple-match debug options and the text file of the generation option.
#include "debug/TMatchDebugCfg.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <memory>
#include <filesystem>
#include <fstream>
#include <optional>

#include "economy/ItemModel.h"
#include "engine/core/Application.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsTime.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"
#include "triplematch/FsmParamTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "triplematch/level/TMatchEvents.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;

// The whole text as a decimal integer, or none.
std::optional<int32_t> Parse(const std::string& text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end test is what turns "12a"
  // away. Empty text, a leading space or plus sign, and values outside int32_t give none as well;
  // "-3" parses, so callers that need a level number test the sign themselves.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

template <typename T>
T* Record() {
  return StorageManager::Instance()->GetStorage<T>();
}

void AddOrTen(int32_t id, const std::string& input, bool dispatch) {
  // Text that does not parse counts as ten: "25" adds 25, while "" and "abc" add 10. A negative
  // number does parse and is handed on as it is.
  ItemModel::Instance()->Add(id, Parse(input).value_or(10), std::nullopt, dispatch);
}

void AddSilently(int32_t id, int32_t count) { ItemModel::Instance()->Add(id, count, std::nullopt, false); }

// Levels from n up to m (both included, or m excluded), when both inputs parse.
template <typename Each>
void ForLevels(const std::string& first, const std::string& second, bool includeLast, Each each) {
  auto n = Parse(first), m = Parse(second);
  if (!n || !m) return;
  // The counter is 64 bits wide because, with the last level included and m at the int32_t
  // maximum, a 32-bit one would overflow before the test could fail. For 3 and 5 the calls are 3,
  // 4, 5, or 3, 4 with the last excluded; a first level above the last gives no calls.
  for (int64_t level = *n; includeLast ? level <= *m : level < *m; ++level) each(static_cast<int32_t>(level));
}

void BackToLogin() { Framework::SceneNavigator::BackToLogin(); }

void CloseDebugWindow() { Framework::WindowPort::Close(UINameConst::UITMatchDebugUI, true); }

// The clock the item entries' timestamps are read against.
uint64_t ServerNow() { return static_cast<uint64_t>(std::max<int64_t>(CommonUtils::GetUTCTime(), 0)); }

void DispatchCollect(int32_t count) {
  // Sends the event and writes no record here; what the count changes is up to the event's
  // listeners.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<WeeklyChellengeAddCollectCntEvent>(count));
}
}  // namespace

bool TMatchDebugCfg::CreateFile(const std::string& path, const std::string& filename, const std::string& info) {
  namespace fs = std::filesystem;
  // Tested before the folder is made, so a refused name leaves nothing on disk. A slash or a dot
  // name would lead out of the folder that was asked for.
  if (filename.empty() || filename == "." || filename == ".." || filename.find('/') != std::string::npos) {
    DebugUtil::LogError("TMatchDebugCfg: \"{0}\" is not a file name", filename);
    return false;
  }
  std::error_code ec;
  // The error_code overload keeps a failure from throwing. The code itself is not read: without
  // the folder the stream fails to open, the write to it does nothing, and the stream test below
  // reports it.
  fs::create_directories(path, ec);
  std::ofstream out(fs::path(path) / filename, std::ios::trunc);
  out << info << "\n";
  if (!out) {
    DebugUtil::LogError("TMatchDebugCfg: {0}/{1} could not be written", path, filename);
    return false;
  }
  return true;
}

std::vector<DebugCfg> TMatchDebugCfg::GetDebugCfg() {
  // The options that capture this pointer use it when they are pressed, so the model has to live
  // as long as the list. setLevel, in contrast, fetches its record on each call.
  auto* model = TMatchModel::Instance();
  auto setLevel = [](int32_t n) { Record<StorageTMatch>()->SetMainLevel(n); };
  return {
      {"设置关卡ID",
       [=](const std::string& a, const std::string&) {
         auto n = Parse(a);
         // Level 0 is accepted; negative numbers and text that is no number end the option before
         // anything is saved or closed.
         if (!n || *n < 0) return;
         setLevel(*n);
         CloseDebugWindow();
         // The scene is read before BackToLogin, while it still names the place the option was
         // used from; the resolution call is made just for the lobby and the game.
         auto scene = Framework::SceneNavigator::CurrentScene();
         if (scene == SceneType::TMLobby || scene == SceneType::TMGame)
           TMatchModel::Instance()->SetOrientationLandspaceResolution();
         BackToLogin();
       }},
      {"添加门票", [](const std::string& a, const std::string&) { AddOrTen(50002, a, true); }},
      {"清空门票(体力)",
       [](const std::string&, const std::string&) {
         // Writes the entry directly, without going through Cost as the banknote option does, and
         // sets its timestamp to the present together with the zero count. Without an entry there
         // is nothing to empty.
         if (auto entry = ItemModel::Instance()->GetData(50002)) {
           entry->SetTimestamp(ServerNow());
           entry->SetCount(0);
         }
       }},
      {"添加TM钞票", [](const std::string& a, const std::string&) { AddOrTen(50001, a, true); }},
      {"清空TM钞票",
       [](const std::string&, const std::string&) {
         auto* items = ItemModel::Instance();
         // The cost is the whole amount held, so 340 notes are paid with 340 and none remain.
         items->Cost(50001, items->GetNum(50001), std::nullopt, true);
       }},
      {"添加星星", [](const std::string& a, const std::string&) { AddOrTen(50003, a, true); }},
      {"进入常规指定关卡",
       [=](const std::string& a, const std::string&) {
         auto n = Parse(a);
         if (!n || *n < 0) return;
         // The chosen level is stored as the main level before the game is entered, so it remains
         // the player's level afterwards. The option below leaves the main level alone and passes
         // its level in the scene parameter.
         setLevel(*n);
         model->EnterMatchGame();
       }},
      {"进入简单指定关卡",
       [=](const std::string& a, const std::string&) {
         auto n = Parse(a);
         if (!n || *n < 0) return;
         // The row is needed for its EasierLayoutId, which takes the place of the regular layout,
         // so a level without a row cannot be entered this way.
         auto row = model->GetLevel(*n);
         if (!row) {
           DebugUtil::LogError("TMatchDebugCfg: level {0} has no row", *n);
           return;
         }
         auto param = std::make_shared<FsmParamTMatch>();
         param->level = *n;
         param->layoutCfg = model->GetLayout(*n, row->EasierLayoutId);
         // The handler may be unset, hence the test. The std::any holds a
         // shared_ptr<FsmParamTMatch>, and std::any_cast matches exact types, so the receiver has
         // to ask for that very type.
         if (const auto& change = TMatchSceneRoutes::Served().changeScene)
           change(SceneType::TMGame, std::any(param));
         else
           DebugUtil::LogError("TMatchDebugCfg: no scene state machine to enter level {0}", *n);
       }},
      {"当前关卡直接胜利",
       [](const std::string&, const std::string&) {
         TMatch::Dispatch(TMatch::TMatchEventName::TARGET_FINISH);
         CloseDebugWindow();
       }},
      {"当前关卡超时",
       [](const std::string&, const std::string&) {
         TMatch::Dispatch(TMatch::TMatchEventName::TIMEOUT);
         CloseDebugWindow();
       }},
      {"删掉当前动态关卡配置",
       [=](const std::string&, const std::string&) { model->DeleteDynamicCfgCache(model->GetMainLevel()); }},
      {"生成动态关卡配置",
       [=](const std::string& a, const std::string& b) {
         // ForLevels makes the same test, but the file name below dereferences both results, so
         // they must be known to parse here.
         if (!Parse(a) || !Parse(b)) return;
         std::string lines;
         ForLevels(a, b, true, [&](int32_t level) { lines += model->GetDynamicCfg(level)->ToJson() + "\n"; });
         // Each level adds a line break and CreateFile adds one more, so the last is dropped. For
         // 3 and 5 the file config3->5.txt gets three JSON texts with single breaks between them.
         // For 5 and 3 no level runs; the emptiness test avoids pop_back on an empty string, and
         // the file holds just a line end.
         if (!lines.empty()) lines.pop_back();
         // Under the working folder, where the level designers pick generated levels up.
         CreateFile("Assets/DynamicCfg", "config" + std::to_string(*Parse(a)) + "->" + std::to_string(*Parse(b)) + ".txt",
                    lines);
       }},
      {"检测指定关卡难度并打印",
       [=](const std::string& a, const std::string& b) {
         // Unlike the generating option, this one leaves out the second number: 10 and 13 print
         // levels 10, 11 and 12, and two equal numbers print nothing.
         ForLevels(a, b, false, [&](int32_t level) {
           DebugUtil::Log(std::to_string(level) + "  difficult====================>" +
                          TMatchDifficultyName(model->GetDifficulty(level)));
         });
       }},
      {"星星宝箱+20",
       [](const std::string&, const std::string&) {
         // Held by reference so that the new total lands in the saved record; a chest at 40 stars
         // goes to 60.
         auto& chest = Record<StorageTMatch>()->StarChest();
         chest.SetTotalStars(chest.TotalStars() + 20);
       }},
      {"清空道具",
       [](const std::string&, const std::string&) {
         auto* items = ItemModel::Instance();
         for (int32_t id : {50010, 50011, 50012, 50013, 50014, 50015}) items->Cost(id, items->GetNum(id));
       }},
      {"添加10分钟无限闪电", [](const std::string&, const std::string&) { AddSilently(50016, 1); }},
      {"添加10分钟无限时钟", [](const std::string&, const std::string&) { AddSilently(50019, 1); }},
      {"添加100个磁铁道具", [](const std::string&, const std::string&) { AddSilently(50010, 100); }},
      {"周挑战-清除存档",
       [](const std::string&, const std::string&) {
         // The record is cleared before the return to the login, so what is loaded from there on
         // finds it already empty.
         Record<StorageTMatch>()->WeeklyChallenge().Clear();
         CloseDebugWindow();
         BackToLogin();
       }},
      {"周挑战-直接获得1个收集物", [](const std::string&, const std::string&) { DispatchCollect(1); }},
      {"周挑战-直接获得10个收集物", [](const std::string&, const std::string&) { DispatchCollect(10); }},
      {"周挑战-直接获得100个收集物", [](const std::string&, const std::string&) { DispatchCollect(100); }},
      {"周挑战-直接获得1000个收集物", [](const std::string&, const std::string&) { DispatchCollect(1000); }},
      {"周挑战-设置buff剩余时间为30秒",
       [](const std::string&, const std::string&) {
         auto entry = ItemModel::Instance()->GetData(50304, true);
         // The timestamp is an end time in milliseconds: now plus 30000 lies thirty seconds ahead.
         if (entry) entry->SetTimestamp(ServerNow() + 30000);
         // Sent after the timestamp is set, so that listeners reading the entry see the new end
         // time. It is sent even when there was no entry to change.
         TMatch::Dispatch("WeeklyChallengeStateReset");
       }},
      {"周挑战-重置到最后一级",
       [](const std::string&, const std::string&) {
         const auto rewards = TMatchWeeklyChallengeModel().GetCurWeekRewards();
         // Without a row, c would be 0 and the claimed count below would become -1.
         if (rewards.empty()) {
           DebugUtil::LogWarning("TMatchDebugCfg: the weekly challenge has no reward rows to go to");
           return;
         }
         const auto c = static_cast<int32_t>(rewards.size());
         int32_t collected = 0;
         // The last row is left out of the sum, because its items are still to be collected. With
         // rows of 10, 20 and 30, c is 3, the level becomes 3, two rewards count as claimed and 30
         // items as collected. A single row gives level 1 with nothing claimed or collected.
         for (int32_t i = 0; i < c - 1; ++i) collected += rewards[i].CollectNum;
         auto& week = Record<StorageTMatch>()->WeeklyChallenge();
         week.SetCurLevel(c);
         week.SetCurClaimCnt(c - 1);
         week.SetCurCollectItemNum(collected);
         CloseDebugWindow();
         BackToLogin();
       }},
      {"清除TM引导",
       [](const std::string&, const std::string&) {
         Record<StorageTMatch>()->Guide().GuideFinished().Clear();
         // The guide's state is spread over two records: the finished steps in StorageTMatch and
         // this flag in StorageTarv. Both have to go for a full reset.
         Record<QuenlowSDK::Storage::StorageTarv>()->SpecialFlag().Remove("TMatchGuide");
         CloseDebugWindow();
         BackToLogin();
       }},
      {"打印难度分组",
       [=](const std::string&, const std::string&) {
         int32_t group = model->GetGroupId(), level = model->GetMainLevel();
         // Printed through LogError although nothing has failed, so these lines appear among the
         // errors. The second line, with the row's own ids, is added just for a level without a
         // dynamic configuration.
         DebugUtil::LogError("TMatchLevelConfig, groupId = {0}, levelId = {1}", group, level);
         if (!model->isDynamicCfg(level)) {
           auto row = model->GetLevel(level);
           DebugUtil::LogError("TMatchLevelConfig, groupId = {0}, levelId = {1}, Level.Id={2}, Level.LayoutId={3}",
                               group, level, row->Id, row->LayoutId);
         }
       }},
      {"清空累充礼包存档",
       [](const std::string&, const std::string&) {
         Activity::TMRechargeGiftPack::Model::Instance()->Debug_ClearCurrentStorage();
       }},
      {"清除复活礼包存档",
       [](const std::string&, const std::string&) { Record<StorageTMatch>()->ReviveGiftPack().Clear(); }},
  };
}
